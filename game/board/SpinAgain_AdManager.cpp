// The spin-again button: shown once levels 1 to 3 are won and an advert is ready; a watched
// advert pays the board's second reward with a wheel spin.
#include "game/board/SpinAgain_AdManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"
#include "game/common/SoundManager.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// Starts the advertising service if need be, decides whether the button is revealed, and turns a
// watched advert into a wheel spin and more coins. Start wires the click to ShowRewardedVideo and
// listens for the service's events. A click marks a result as awaited, and OnAdvertFinished pays
// only while that mark stands. Once the stored BeatFristTwo flag is 1, the level results are not
// looked at again.
void SpinAgain_AdManager::Start() {
    if (!Adverts::IsInitialized()) Adverts::Initialize(gameId, false);
    if (myButton) {
        lifetime().Connect(myButton->onClick, [this] { ShowRewardedVideo(); });
        myButton->SetInteractable(Adverts::IsReady(myPlacementId));
        if (myButton->interactable()) {
            if (PlayerPrefs::GetInt("BeatFristTwo", 0) == 0) CheckFirstThreeLevels();
            // Read again because the check above may just have set it, which lets the button show
            // in this same Start.
            if (PlayerPrefs::GetInt("BeatFristTwo", 0) == 0) {
                Debug::Log("No spin wheel on first two levels");
            } else {
                Debug::Log("Show Spin Wheel");
                RevealButton();
            }
        }
    }
    AdvertListener listener;
    listener.onReady = [this](const std::string& placementId) { OnAdvertReady(placementId); };
    listener.onFinish = [this](const std::string& placementId, ShowResult result) {
        OnAdvertFinished(placementId, result);
    };
    lifetime().Hold(Adverts::Connect(std::move(listener)));
}

void SpinAgain_AdManager::CheckFirstThreeLevels() {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd || gd->all_level_results.empty() || gd->all_level_results[0].size() < 3) return;
    const std::vector<int>& block1 = gd->all_level_results[0];
    // Only a result of exactly 1 counts: 1, 1, 1 sets the flag, while 1, 1, 0 leaves it as it was.
    // The size test above guards these three reads.
    if (std::all_of(block1.begin(), block1.begin() + 3, [](int r) { return r == 1; })) {
        Debug::Log("all three levels have been completed unlock wheel spin");
        PlayerPrefs::SetInt("BeatFristTwo", 1);
    }
}

// Uses myButton untested, so it may only be called where the button is known to exist, as inside
// Start's own check.
void SpinAgain_AdManager::RevealButton() {
    if (auto* image = myButton->GetComponent<UIImage>()) image->SetEnabled(true);
    if (auto* animator = myButton->GetComponent<Animator>())
        animator->SetBool("AdButtonGrow", true);
    if (spinAgainText) spinAgainText->gameObject()->SetActive(true);
    PlayNamedOneShot("MechanicalAdButton");
    if (sparks) sparks->SetActive(true);
}

void SpinAgain_AdManager::OnAdvertReady(const std::string& placementId) {
    if (placementId == myPlacementId && myButton) myButton->SetInteractable(true);
}

void SpinAgain_AdManager::ShowRewardedVideo() {
    PlayerPrefs::SetInt("puzzlesCompletedThisSession", 0);
    // Set before Show, so that a result delivered during that call would still be counted.
    awaitingResult_ = true;
    Adverts::Show(myPlacementId);
}

void SpinAgain_AdManager::OnAdvertFinished(const std::string& placementId, ShowResult result) {
    if (placementId != myPlacementId || !awaitingResult_) return;
    // Cleared before the outcome is looked at: one click pays at most once, and a failed or
    // skipped advert uses up the wait without paying.
    awaitingResult_ = false;
    switch (result) {
        case ShowResult::Failed:
            Debug::Log("Player failed to launch the ad? ");
            break;
        case ShowResult::Skipped:
            Debug::Log("Player skipped the ad.");
            break;
        case ShowResult::Finished:
            PayTheSecondReward();
            break;
    }
}

void SpinAgain_AdManager::PayTheSecondReward() {
    Debug::Log("Player watched ad.");
    // Adds to the stored count, so unused spins are kept: 2 becomes 3, and a missing entry becomes
    // 1.
    PlayerPrefs::SetInt("WheelSpins", PlayerPrefs::GetInt("WheelSpins", 0) + 1);
    if (sparks) sparks->SetActive(false);
    if (gameBoard) gameBoard->AssignImagesToButtons();
    for (const Handle<GameObject>& part : {prizewheel, prizewheelarrow}) {
        if (!part) continue;
        // The animator goes off before the colour is set, since a running one could write its own
        // colour over the white.
        if (auto* animator = part->GetComponent<Animator>()) animator->SetEnabled(false);
        if (auto* image = part->GetComponent<UIImage>()) image->color = Color::white();
    }
    if (gameBoard) gameBoard->AddRewardCoinsToPlayerDataAndUpdateFlowerDisplay();
    // Saving comes after the coins are added, so that the saved data includes them.
    if (GameDataControl::gdControl) GameDataControl::gdControl->SavePlayerData();
    gameObject()->SetActive(false);
}
