// The debug switch's colours and reload, and the debug group shown when debugging is on.
#include "game/common/TurnDebugOnAndOff.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"

using namespace engine;

namespace debug_tools {
namespace {
// Debugging counts as on only while the in-memory permission and the stored "DebugOn" value agree;
// a click on the switch rewrites the stored value and reloads the scene, and Awake and Start then
// set the colour and the debug group from it.
bool allowed = false;
}
void Allow(bool a) {
    allowed = a;
}
bool Allowed() {
    return allowed;
}
bool On() {
    return allowed && PlayerPrefs::GetInt("DebugOn", 0) == 1;
}
}  // namespace debug_tools

namespace {
void ReloadCurrentScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}
}  // namespace

void TurnDebugOnAndOff::Awake() {
    DebugOn = debug_tools::On() ? 1 : 0;
    if (!buttonImage) buttonImage = GetComponent<UIImage>();
    if (buttonImage) buttonImage->color = DebugOn == 1 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
}

void TurnDebugOnAndOff::SwitchDebugOnOrOff() {
    if (!debug_tools::Allowed()) {
        Debug::Log("Debug tools are for developers: start the game with --debug-tools");
        return;
    }
    // The flip goes by the value Awake read, not by the store, so it counts on the reload to
    // refresh DebugOn.
    PlayerPrefs::SetInt("DebugOn", DebugOn == 1 ? 0 : 1);
    ReloadCurrentScene();
}

void DebugManager::Start() {
    if (!debug_tools::On()) return;
    for (auto& button : debugButtons)
        if (button) button->SetActive(true);
}
