// Starting the achievements service once per run and the one-time re-unlock of earned flowers.
#include "game/profile/CloudGameServices.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SharedInstance.h"
#include "engine/services/Achievements.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

std::string FlowerAchievementId(int n) {
    if (n < 1 || n > kFlowerAchievements) return {};
    return "Flower" + std::to_string(n) + "Completed";
}

std::vector<int> EarnedFlowers(const GameDataControl& data) {
    std::vector<int> flowers;
    const auto& records = data.blockSecretsUnlocked;
    for (int i = 0; i < kFlowerAchievements && i < static_cast<int>(records.size()); ++i) {
        const std::vector<int>& secrets = records[i];
        if (secrets.size() >= 4 &&
            std::all_of(secrets.begin(), secrets.begin() + 4, [](int s) { return s == 1; }))
            flowers.push_back(i + 1);
    }
    return flowers;
}

void UnlockFlowerAchievement(int n) {
    const std::string id = FlowerAchievementId(n);
    if (!id.empty()) Achievements::Unlock(id);
}

CloudGameServices* CloudGameServices::CGServices = nullptr;

void CloudGameServices::Awake() {
    ClaimSharedInstance(CGServices, this);
}

void CloudGameServices::Start() {
    // A copy brought by a later scene is on its way out; the first one started the service.
    if (CGServices != this) return;
    Achievements::Initialize({/*cloudSaving=*/false, /*autoSignIn=*/true, /*autoCloudLoad=*/true},
                             lifetime().Guard([this] { AuthenticateLogin(); }));
}

void CloudGameServices::OnDestroy() {
    ReleaseSharedInstance(CGServices, this);
}

void CloudGameServices::AuthenticateLogin() {
    Debug::Log("CloudOne Login Success");
    UpdateAchievements();
}

void CloudGameServices::UpdateAchievements() {
    if (PlayerPrefs::GetInt("FirstCloudOneLogin", 0) != 0) return;
    // Without the player data there is nothing to re-unlock yet; the mark waits for a start
    // that can do the work, or the re-unlock would be lost for good.
    if (!GameDataControl::gdControl) {
        Debug::LogWarning("Flower achievements not re-unlocked: the player data is not loaded");
        return;
    }
    Debug::Log("This your first login into GameCenter for Tollgrove");
    PlayerPrefs::SetInt("FirstCloudOneLogin", 1);
    UpdateEachFlower();
}

void CloudGameServices::UpdateEachFlower() {
    Debug::Log("Unlocking all your flower achievements");
    if (GameDataControl* gd = GameDataControl::gdControl)
        for (int n : EarnedFlowers(*gd)) UnlockFlowerAchievmentSwitch(n);
}

void CloudGameServices::UnlockFlowerAchievmentSwitch(int n) {
    UnlockFlowerAchievement(n);
}
