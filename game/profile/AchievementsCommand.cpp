// The achievements button's click.
#include "game/profile/AchievementsCommand.h"

#include "engine/core/Debug.h"
#include "engine/services/Achievements.h"
#include "game/common/SoundManager.h"
#include "game/profile/CloudGameServices.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// A tap while signed out ends at the sign-in request; otherwise the earned flowers are unlocked
// first, so the achievements screen is requested after them.
void AchievementsCommand::AchievementsOnClick() {
    PlayClickSFX();
    if (!Achievements::IsSignedIn()) {
        // The player taps again once the sign-in has gone through.
        Achievements::SignIn(/*autoCloudLoad=*/true);
        return;
    }
    Debug::Log("Checking to see if all achievements have been properly unlocked");
    AchievementUnlockedCheck();
    Achievements::ShowAchievementsUI();
}

// Without player data this unlocks nothing and the screen still opens. Record 0 with its first
// four secrets at 1 gives flower 1.
void AchievementsCommand::AchievementUnlockedCheck() {
    if (GameDataControl* gd = GameDataControl::gdControl)
        for (int n : EarnedFlowers(*gd)) UnlockFlowerAchievmentSwitch(n);
}

// An n outside 1 to 20 gets an empty id and never reaches the service.
void AchievementsCommand::UnlockFlowerAchievmentSwitch(int n) {
    UnlockFlowerAchievement(n);
}

void AchievementsCommand::PlayClickSFX() {
    PlayNamedSound("selectSFX1");
}
