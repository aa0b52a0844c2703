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
inline constexpr float kOpenTouchBox = 0.9f;  // a square's touch box while it is open ground

// Object names the code and the driver look for.
inline constexpr const char* kBoardObject = "GameBoard";
inline constexpr const char* kCameraHolder = "CameraHolder";
inline constexpr const char* kTouchRouter = "TouchRouter";

// The templates' children, by index, as the board and squares address them.
enum SquareChild {
    kGrassChild = 0,    // "GrassTiles": three grass variants with their edges
    kDisplayChild = 1,  // start/end posts, or the house of a red or green square
    kPieceChild = 2,    // hint markers on land; the water picture; the key ("coin"); the start tile
    kEffectChild = 3,   // start / end glow, first secret effect; hint markers on water
    kKeyEffectChild = 4,
    kSecondSecretChild = 5,
    kRoadChild = 6,
    kDebrisChild = 7,   // "DebriLayoutGRP"
    kBounceChild = 8,   // the animated part that bounces
};

// A designer's test play: the next board is built from this image instead of the catalogue.
std::optional<std::filesystem::path>& NextLevelOverride();

}  // namespace game_scene
