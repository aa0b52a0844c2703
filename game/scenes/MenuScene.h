// The menu scene "Menu_Level": its builder and everything a designer tunes or names in it.
#pragma once

#include "engine/core/Math.h"

namespace menu_scene {

inline constexpr const char* kSceneName = "Menu_Level";
inline constexpr int kBuildIndex = 1;

// Layout, in canvas reference pixels (1080 x 1920).
inline constexpr float kScreenWidth = 1080;
inline constexpr float kTopBarHeight = 180;
inline constexpr float kTitleBarHeight = 140;
inline constexpr float kPageHeight = 1920 - kTopBarHeight - kTitleBarHeight;
inline constexpr float kCardWidth = 1000;
inline constexpr float kCardHeaderHeight = 240;
inline constexpr float kCardFooterHeight = 140;
inline constexpr float kLevelButtonSize = 160;
inline constexpr float kLevelButtonStep = 190;
inline constexpr int kLevelButtonsPerRow = 5;
inline constexpr float kCardSpacing = 30;
inline constexpr float kListTopMargin = 30;
inline constexpr float kListBottomMargin = 80;
inline constexpr float kCardExpandSeconds = 0.3f;
// A touch that moves a list's bar by this share of its range is a scroll, not a tap.
inline constexpr float kListScrollThreshold = 0.01f;
inline constexpr double kCardMoveLockSeconds = 0.5;  // an opening or closing holds off the next tap

// The pager's pages, left to right, and the content positions that show them.
inline constexpr float kProfilePageX = -kScreenWidth;
inline constexpr float kBonusPageX = kScreenWidth;
// A sideways drag this long, in screen widths, turns the page; a page move takes this long.
inline constexpr float kPageFlickThreshold = 0.03f;
inline constexpr float kPageMoveSeconds = 0.19f;

// The refusal shake of every buy button.
inline constexpr float kShakeTime = 0.2f;
inline constexpr float kShakeMagnitude = 15;

// The main-menu tutorial points at this block's buy button.
inline constexpr int kTutorialBlock = 2;

// The daily reward: its countdown period, base amount and flower bed.
inline constexpr int kRewardHours = 6;
inline constexpr int kRewardMinutes = 0;
inline constexpr int kRewardSeconds = 0;
inline constexpr int kRewardBase = 100;
inline constexpr int kRewardFlowerSlots = 50;
inline constexpr int kRewardFlowerColumns = 10;
inline constexpr int kRewardBonusPerFlower = 15;  // for each completed secret flower
inline constexpr double kRewardAlertDelaySeconds = 0.3;
inline constexpr double kRewardSlotStepSeconds = 0.01;
inline constexpr double kRewardFlowerRemovalSeconds = 1;
inline constexpr engine::Color kRewardReadyTextColor{0.92156863f, 0.8980392f, 0.38431373f, 1};
inline constexpr engine::Color kRewardWaitingTextColor{0.654902f, 0.6392157f, 0.33333334f, 1};

// The themes carousel.
inline constexpr float kThemeButtonStep = 300;
inline constexpr float kThemeCarouselWidth = 900;
inline constexpr float kThemeSnapSteering = 0.1f;  // share of the way to the snap each frame
inline constexpr float kThemeScaleSteering = 0.3f;
inline constexpr float kThemeCentredScale = 1;
inline constexpr float kThemeOtherScale = 0.7f;
inline constexpr double kThemeMoveLockSeconds = 0.5;
inline constexpr engine::Color kThemeShortOfCoinsTint{0.55f, 0.55f, 0.55f, 1};

// Page moves and the notice label ease in and out.
inline float EaseInOut(float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return t * t * (3 - 2 * t);
}

void BuildMenuScene();

}  // namespace menu_scene
