// The debug switch's colours and reload, and the debug group shown when debugging is on.
#include "game/shell/TurnDebugOnAndOff.h"

#include "engine/core/PlayerPrefs.h"

using namespace engine;

namespace {
void ReloadCurrentScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}
}  // namespace

void TurnDebugOnAndOff::Awake() {
    DebugOn = PlayerPrefs::GetInt("DebugOn", 0);
    if (!buttonImage) buttonImage = GetComponent<UIImage>();
    if (buttonImage) buttonImage->color = DebugOn == 1 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
}

void TurnDebugOnAndOff::SwitchDebugOnOrOff() {
    PlayerPrefs::SetInt("DebugOn", DebugOn == 1 ? 0 : 1);
    ReloadCurrentScene();
}

void DebugManager::Start() {
    if (PlayerPrefs::GetInt("DebugOn", 0) != 1) return;
    for (auto& button : debugButtons)
        if (button) button->SetActive(true);
}
