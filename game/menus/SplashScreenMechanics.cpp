// The tutorial status at start-up and the timed splash before the first scene.
#include "game/menus/SplashScreenMechanics.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "game/board/LevelManager.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

namespace {
constexpr const char* kTutorialKey = "FirstTutorialComplete";
}

void SplashScreenMechanics::Start() {
    // Must come before the splash, which picks its scene from tutorial, and before "Game" loads,
    // as the level to play is set here.
    GetTutorialStatus();
    StartCoroutine(SplashSequence());
}

void SplashScreenMechanics::GetTutorialStatus() {
    tutorial = PlayerPrefs::GetInt(kTutorialKey, 0);
    if (tutorial != 0) {
        Debug::Log("Tutorial Already Complete");
        return;
    }
    Debug::Log("Tutorial Not Complete");
    GetTutorialLevelIndex();
    SetTutorialLevelIndex();
}

// Adds one for each leading win in the first block's results, so it relies on tutorial_index being
// 1 on entry. Results 1, 1, 1, 0 give level 4; a win after the first gap is not counted. With no
// results it stays at 1.
void SplashScreenMechanics::GetTutorialLevelIndex() {
    Debug::Log("Getting Current Tutorial Progress");
    const GameDataControl* gd = GameDataControl::gdControl;
    if (!gd || gd->all_level_results.empty()) return;
    for (int result : gd->all_level_results.front()) {
        if (result != 1) break;
        ++tutorial_index;
    }
}

void SplashScreenMechanics::SetTutorialLevelIndex() {
    // Ten wins in a row give 11, which is past the last level and marks the tutorial as done for
    // later starts too.
    if (tutorial_index <= kTutorialLevels) {
        Debug::Log("Tutorial current level " + FormatInt(tutorial_index));
        if (LevelManager* lm = LevelManager::levelManager) {
            lm->scroll = 0;
            lm->block = 1;
            lm->level = tutorial_index;
        }
    } else {
        Debug::Log("Tutorial has been complete");
        PlayerPrefs::SetInt(kTutorialKey, 1);
        tutorial = 1;
    }
}

Routine SplashScreenMechanics::SplashSequence() {
    co_await WaitForSeconds(total_splashTime / 2);
    if (GameObject* logo = logoCanvas.get()) logo->SetActive(false);
    if (GameObject* leaves = leafAnimation.get()) leaves->SetActive(true);
    // With the default 3 seconds, the leaves appear at 1.5 and the load begins at 2.5, half a
    // second before the full time.
    co_await WaitForSeconds(total_splashTime / 2 - 0.5);
    SceneManager::LoadSceneAsync(tutorial != 0 ? "Menu_Level" : "Game");
}
