// Everything a designer tunes or names in the board scene "Game": numbers, object names, art.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace game_scene {

inline constexpr const char* kSceneName = "Game";
inline constexpr int kBuildIndex = 2;

// Board.
inline constexpr float kBorderSize = 1.0f;           // margin around the board, in squares
inline constexpr float kHintPercentageShown = 0.5f;  // share of forbidden squares the first hint marks
inline constexpr const char* kSquareLayer = "Square";
inline constexpr const char* kSquareTag = "GameBoard_Square";
inline constexpr const char* kBoardSortingLayer = "Board";
// Ground (the squares' own tiles, grass, dirt, edges, water, debris) draws on a layer below the
// board's pieces, so the row orders of each layer never fight: the road always lies on the ground.
inline constexpr const char* kGroundSortingLayer = "Background";
inline constexpr float kOpenTouchBox = 0.9f;  // a square's touch box while it is open ground
// The tutorial's fading crosses: shown at this alpha, held, then faded out and removed.
inline constexpr float kFadingCrossAlpha = 0.8f;
inline constexpr float kFadingCrossHoldSeconds = 1.0f;
inline constexpr float kFadingCrossFadeSeconds = 1.0f;

// The board's reveal and hide: each square waits a random hold, then grows in (or shrinks away).
inline constexpr float kSquareGrowSeconds = 0.5f;
inline constexpr float kShortestSquareHold = 0.05f, kLongestSquareHold = 0.5f;
// Leaving the board, the buttons slide off in two waves to places in the interface's reference
// pixels: y = 1800 is above the screen.
inline constexpr float kButtonSlideSeconds = 0.5f;
inline constexpr float kFirstButtonsWait = 0.1f, kSecondButtonsWait = 0.15f;
inline constexpr engine::Vector3 kLevelsAndSettingsOff{-440, 1800, 0};
inline constexpr engine::Vector3 kHintAndHelpOff{-215, 1800, 0};

// The results' coin rewards: waits before the first prize's flowers and before the wheel spins;
// each golden flower holds, flies to the bank and lingers; a big prize sends four at a time.
inline constexpr float kFirstPrizeDelay = 0.25f;
inline constexpr float kWheelSpinDelay = 0.05f;
inline constexpr float kGoldenFlowerHold = 1.0f;
inline constexpr float kGoldenFlowerFlight = 0.5f;
inline constexpr float kGoldenFlowerLinger = 0.5f;
inline constexpr int kFlowersPerBigStep = 4;

// The secret flower on the results screen.
inline constexpr float kRepeatedWinPetalWait = 1.0f;  // a repeated win pays no coins to wait for
inline constexpr float kPetalFade = 0.1f;
inline constexpr float kPetalSettle = 1.0f;
inline constexpr float kSecretGroupGlide = 1.5f;
inline constexpr float kSecretBackgroundFade = 1.0f;
inline constexpr float kQuestionMarkFade = 0.5f;
inline constexpr float kPetalWhiteStep = 0.5f;
inline constexpr float kAfterLastPetal = 1.5f;

// A square's own effects: its glows fade in to this alpha and out again; a burst lives this
// long; hint markers appear one by one, each after a random delay; after a mistake the road
// tile on the end square fades out.
inline constexpr float kFullGlowAlpha = 128.0f / 255.0f;
inline constexpr float kGlowFadeSeconds = 0.5f;
inline constexpr float kBurstLifetime = 1.0f;
inline constexpr float kShortestHintDelay = 0.1f, kLongestHintDelay = 1.0f;
inline constexpr float kEndTileFadeSeconds = 0.5f;

// Where a red or green house sits on its square, relative to the square's house holder.
inline constexpr engine::Vector3 kHouseOffset{0, 0.1f, 0};

// Dressing: the anchors under which a square's debris layouts are placed.
inline constexpr const char* kDebriAnchor = "DebriLayoutGRP";

// The press bounce of a square's pieces (its animated part runs these on its triggers).
inline constexpr float kBounceDownSeconds = 0.08f;
inline constexpr float kBounceUpSeconds = 0.12f;
inline constexpr float kKeyBounceSeconds = 0.35f;
inline constexpr engine::Vector3 kPressedScale{1.08f, 0.9f, 1};
inline constexpr float kKeyBounceGrowth = 0.25f;  // the end square's pop when a key is taken

// Zoom on wide boards.
inline constexpr float kCameraHolderOffset = 0.0f;
inline constexpr float kZoomSpeed = 1.0f;
inline constexpr float kZoomEaseOut = 0.05f;  // seconds
inline constexpr float kPanEaseOut = 0.2f;    // seconds, both axes
inline constexpr int kWidestUnzoomedBoard = 8;  // squares: narrower boards fit the screen
inline constexpr float kMaxMagnification = 2.5f;
inline constexpr float kGlideStop = 0.01f;  // a glide smaller than this stops
inline constexpr float kWinGlideSeconds = 1.5f;
// The win glide back to the full view starts and ends gently.
inline float WinGlideCurve(float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return t * t * (3 - 2 * t);
}

// Object names the code and the driver look for.
inline constexpr const char* kBoardObject = "GameBoard";
inline constexpr const char* kCameraHolder = "CameraHolder";
inline constexpr const char* kTouchRouter = "TouchRouter";

// The templates' children, by index, as the board and squares address them.
enum SquareChild {
    kGrassChild = 0,    // "GrassTiles": three grass variants, each with dirt and edges
    kDisplayChild = 1,  // start sign / end post, or the house holder of a red or green square
    kPieceChild = 2,    // hint markers on land; the water group; the key ("coin"); the start tile
    kEffectChild = 3,   // start / end glow, first secret effect; hint markers on water
    kKeyEffectChild = 4,
    kSecondSecretChild = 5,
    kRoadChild = 6,
    kDebrisChild = 7,   // the debris anchor
    kBounceChild = 8,   // the animated part that bounces
};

}  // namespace game_scene
