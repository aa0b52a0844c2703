// The themes carousel: snaps to one theme at a time, steps with its arrows, and drives the
// preview and the master button (buy, equip, or equipped) for the centred theme.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "game/menus/ThemeCarousel.h"

class ThemeMenuMechanics;
class ThemePreviewMechanics;

class ThemesSwipeMenu : public ThemeCarousel {
public:
    // Shares of the way to the snap and to the buttons' scales each frame, those scales, and
    // how long an arrow's move holds off the next.
    float snapSteering = 0, scaleSteering = 0;
    float centredScale = 0, otherScale = 0;
    double moveLockSeconds = 0;
    // The buy button of a theme the bank cannot pay for is dimmed to this, so that it does not
    // look ready; a tap still answers as the buy does (blinks, then the store).
    engine::Color shortOfCoinsTint;

    engine::Handle<engine::Scrollbar> scrollbar;  // 0 the first theme, 1 the last
    engine::Handle<engine::GameObject> content;   // the carousel's content: one child per button
    float scroll_pos = 0;
    std::vector<float> pos;
    int index = 0;
    engine::Handle<ThemeMenuMechanics> themesMenu;
    engine::Handle<engine::GameObject> buyButton;  // each with a text label as first child
    engine::Handle<engine::GameObject> equipButton;
    engine::Handle<ThemePreviewMechanics> themePreview;
    engine::Handle<engine::Button> LeftArrow;
    engine::Handle<engine::Button> RightArrow;
    engine::Handle<engine::GameObject> hand;  // the first-time hint
    bool moving = false;

    void Update() override;

    void SetSwipeIndex(int i);
    void MoveSwipeMenu(int k);
    void RightArrowOnClick();
    void LeftArrowOnClick();
    void SwipeThemeMenuToSomethingPurchaseable();
    void UpdateThemesMenuPreview();
    void UpdateThemesMenuMasterButton();
    void UpdateThemePreviewAndMasterButton() override;
    void CheckFirstTimeInMenu();

private:
    int ButtonCount() const;
    void SteerTo(int target);
    void UpdateArrows();
    // The buy button's look for the centred theme's price against the bank, kept up to date
    // while coins come and go.
    void ShowAffordability();
    engine::Routine ClearMovingLater();
};
