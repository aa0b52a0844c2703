// The resets, which differ only in what becomes of "DebugOn".
#include "game/shell/ResetGameData.h"

#include "engine/core/PlayerPrefs.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayTimerMechanics.h"

using namespace engine;

namespace {
// Offers two resets built on one helper, each ending with a reload of the active scene. The click
// handler carries "DebugOn" across the reset, while the on-screen button, asked for anew each
// frame, lets it go.
void ReloadCurrentScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}
}  // namespace

void ResetProfileStoreAndTimer() {
    if (GameDataControl::gdControl) GameDataControl::gdControl->ResetPlayerData();
    PlayerPrefs::DeleteAll();
    if (PlayTimerMechanics::instance) PlayTimerMechanics::instance->ResetTimePlayed();
}

void ResetGameData::ResetGameDataOnClick() {
    // Must be read before the reset, because DeleteAll removes it; an absent flag is written back
    // as 0.
    const int debugOn = PlayerPrefs::GetInt("DebugOn", 0);
    ResetProfileStoreAndTimer();
    PlayerPrefs::SetInt("DebugOn", debugOn);
    ReloadCurrentScene();
}

void PlayerDataDebugGUI::Update() {
    gui_.Begin();
    if (gui_.Button(buttonRect, "Reset Data", fontSize)) ResetData();
    gui_.End();
}

void PlayerDataDebugGUI::OnDisable() {
    // The widgets live under a root object of their own, so disabling this component would not
    // hide them.
    gui_.Hide();
}

void PlayerDataDebugGUI::OnDestroy() {
    gui_.Destroy();
}

void PlayerDataDebugGUI::ResetData() {
    ResetProfileStoreAndTimer();
    ReloadCurrentScene();
}
