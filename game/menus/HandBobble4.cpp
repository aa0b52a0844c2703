// Deciding at start whether the themes hint is still needed.
#include "game/menus/HandBobble4.h"

#include <algorithm>

#include "engine/core/PlayerPrefs.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// Shows the hint hand only while its preference is 0 and at most one theme has a nonzero status;
// Update then bobs it between its place and kDrop below. Otherwise Start calls the themesSwipeMenu
// hook, if bound, and hides the object.
void HandBobble4::Start() {
    const int firstTime = PlayerPrefs::GetInt("FirstTimeThemeMenu", 0);
    int owned = 0;
    if (GameDataControl::gdControl) {
        const auto& themes = GameDataControl::gdControl->themes;
        owned = static_cast<int>(
            std::count_if(themes.begin(), themes.end(), [](int status) { return status != 0; }));
    }
    if (firstTime == 0 && owned <= 1) {
        startPosition = transform().localPosition;
        endPosition = startPosition - Vector3{0, kDrop, 0};
        bobbing_ = true;
        return;
    }
    if (themesSwipeMenu) themesSwipeMenu();
    gameObject()->SetActive(false);
    // Once this is stored, later starts skip the hint whatever the theme count is.
    if (firstTime == 0) PlayerPrefs::SetInt("FirstTimeThemeMenu", 1);
}

void HandBobble4::Update() {
    if (bobbing_) Bob();
}
