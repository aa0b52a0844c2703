// The themes menu's hint hand: shown until the player has looked around the themes.
#pragma once

#include <functional>

#include "game/common/HandBobble.h"

class HandBobble4 : public HandBobble {
public:
    static constexpr float kDrop = 75;

    // The themes carousel as the hand needs it: moving it to a theme that can be bought. The
    // scene binds it to the carousel.
    std::function<void()> themesSwipeMenu;

    void Start() override;
    void Update() override;

private:
    bool bobbing_ = false;
};
