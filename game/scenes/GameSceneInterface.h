// The board scene's user interface: results pop-up, coin bank, prize wheel, flower, celebration.
#pragma once

#include "game/scenes/AdvertsGameId.h"

class CreateBoard;

namespace game_scene {

// Builds the canvas and its widgets and hands the board the objects it drives.
void BuildGameInterface(CreateBoard& board);

// Object names the board, the driver's `click` and the tests look for.
inline constexpr const char* kInterfaceCanvas = "Canvas";
inline constexpr const char* kCoinBank = "CoinBank";
inline constexpr const char* kBankText = "BankText";
inline constexpr const char* kResultsPopUp = "ResultsPopUp";
inline constexpr const char* kResultsTitle = "ResultsTitle";
inline constexpr const char* kNextButton = "NextButton";
inline constexpr const char* kReplayButton = "ReplayButton";
inline constexpr const char* kPlayAdButton = "Button_PlayAd";
inline constexpr const char* kAdText = "AdText";
inline constexpr const char* kPrizeWheel = "PrizeWheel";
inline constexpr const char* kPrizeWheelArrow = "PrizeWheelArrow";
inline constexpr const char* kSecretFlowerGroup = "SecretFlowerGroup";
inline constexpr const char* kSecretCompletionBG = "SecretCompletionBG";
inline constexpr const char* kGoldenFlower = "GoldenFlower";  // the template; copies add "(Clone)"

}  // namespace game_scene
