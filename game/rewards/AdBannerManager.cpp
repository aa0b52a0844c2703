// The advertising set-up's single-instance rule, the service start and the pacing bound.
#include "game/rewards/AdBannerManager.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/SharedInstance.h"
#include "engine/services/Adverts.h"

using namespace engine;

AdBannerManager* AdBannerManager::ABM = nullptr;

void AdBannerManager::Awake() {
    ClaimSharedInstance(ABM, this);
}

void AdBannerManager::Start() {
    // A copy brought by a later scene is on its way out.
    if (ABM != this) return;
    if (!Adverts::IsInitialized()) Adverts::Initialize(gameId, false);
    CheckPuzzlesNumber();
}

void AdBannerManager::OnDestroy() {
    ReleaseSharedInstance(ABM, this);
}

void AdBannerManager::CheckPuzzlesNumber() {
    if (PlayerPrefs::GetInt("puzzlesCompletedThisSession", 0) > kMaxPuzzlesCounted)
        PlayerPrefs::SetInt("puzzlesCompletedThisSession", kMaxPuzzlesCounted);
}
