// The board controller: builds a level's board from its image, keeps the road, judges it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "puzzle/Palette.h"

namespace engine {
class Button;
}
class SquareMechanics;
class ScreenShake;
class HelpMenuMechanics;

// A shipped level image, loaded only when it is chosen.
struct LevelImage {
    std::filesystem::path file;
};

struct BlockWrapper {
    std::vector<LevelImage> levels;
};

struct ColorToTemplate {
    engine::Color color;
    engine::Prefab squareTemplate;
};

class CreateBoard : public engine::Behaviour {
public:
    // ---- Level catalogue and colour table (scene data) ----
    std::vector<BlockWrapper> all_levels;
    std::vector<LevelImage> daily_easy_levels;
    std::vector<LevelImage> daily_hard_levels;
    std::vector<BlockWrapper> extra_levels;
    std::vector<ColorToTemplate> colorMappings;
    std::optional<puzzle::Palette> palette;  // the same table as plain values, to refuse bad images
    // A designer's test play: build from this file instead of the catalogue.
    std::optional<std::filesystem::path> levelOverride;

    // ---- Board construction ----
    std::optional<engine::Image> currentLevel;
    std::string currentLevelName;  // the file, for messages
    int gameBoardWidth = 0;
    int gameBoardHeight = 0;
    float borderSize = 1;
    engine::Handle<engine::GameObject> cameraHolder;
    std::vector<engine::Handle<SquareMechanics>> activeGameBoard;
    engine::Handle<SquareMechanics> startingSquare, endingSquare;
    std::vector<engine::Handle<SquareMechanics>> keySquares;
    int availableKeys = 0;
    int keysGrabbed = 0;
    bool touchEnabled = true;
    bool endSignCompleted = true;
    bool endSignEmptyCompleted = false;
    bool boardBuilt = false;

    // ---- Road ----
    std::vector<engine::Handle<SquareMechanics>> historyListOfSquares;
    engine::Handle<SquareMechanics> currentPlayerSquare;

    // ---- Judging ----
    bool mazeFinished = false;
    int failedAttempts = 0;
    engine::Handle<ScreenShake> screenShake;
    engine::Handle<HelpMenuMechanics> helpMenu;
    engine::Handle<engine::GameObject> helpingHand, helpingHand_questionmark;
    engine::Prefab confetti_small, confetti_big;
    engine::Handle<engine::GameObject> confettiPosition;

    // ---- Hints ----
    float hintPercentageShown = 0.5f;
    bool showXs = false;
    bool showTrees = false;

    // ---- Results and buttons (scene objects) ----
    engine::Handle<engine::Button> nextButton, replayButton;
    engine::Handle<engine::GameObject> secretCompletionBG;
    engine::Handle<engine::GameObject> resultsPopUp;
    engine::Sprite replayButton_replayLevel, nextButton_mainMenu, nextButton_nextLevel;
    engine::Handle<engine::GameObject> hintButton, helpButton, settingsButton, levelsButton;

    void Start() override;
    void OnDestroy() override;

    // Construction.
    void GetLevelFromLevelManager();
    void AssignFunctionsToButtons();
    void AssignImagesToButtons();
    void GetBoardSize();
    void SetUpCamera();
    void CreateSquares();
    void GenerateSquare(int x, int y);
    void GetColorAndInstantiate(int x, int y, engine::Vector3 squareSpawnPoint);
    SquareMechanics* GetAbove(SquareMechanics* targetSquare) const;
    SquareMechanics* GetBelow(SquareMechanics* targetSquare) const;
    SquareMechanics* GetLeft(SquareMechanics* targetSquare) const;
    SquareMechanics* GetRight(SquareMechanics* targetSquare) const;
    std::vector<SquareMechanics*> GetAdjescentSquares(SquareMechanics* targetSquare) const;
    void SetBadSquaresAfterCreation();
    void ActivateAboveAndBelowAsBad(SquareMechanics* redSquare);
    void ActivateLeftAndRightAsBad(SquareMechanics* greenSquare);
    void ActivateDiagonalsAsBad(SquareMechanics* orangeSquare);
    void GetAvailableCoinsAndSetKeyNumbers();
    SquareMechanics* GetStartingSquare();
    SquareMechanics* GetEndingSquare();
    std::vector<engine::Handle<SquareMechanics>>& GetKeySquares();
    void ChangeEndSquareIfCoinGame();
    void ChangeEndSquareEndPostFull();
    void ChangeEndSquareEndPostEmpty();
    void RevealGameBoard();
    void SetupBoardStartingSquare();
    void AssignSecretFlowerVariables();

    // Dressing and exit.
    void DisplayGrassOnTiles();
    void SetRandomGrassTile(SquareMechanics* square);
    void DisplayWaterOnTiles();
    void InstantiateTileDebri();
    void HideGameBoard();
    void HideButtonsAndMenus();

    // Road history and enterable squares.
    void AddToHistoryList(SquareMechanics* currentSquare);
    void RemoveFromHistoryList(SquareMechanics* currentSquare);
    void RemoveLastFromHistoryList();
    void PrintHistoryList();
    SquareMechanics* GetFirstSquareInHistoryList() const;
    SquareMechanics* GetPreviousSquareInHistoryList() const;
    SquareMechanics* GetPreviousPreviousSquareInHistoryList() const;
    void ResetHistoryListTo(SquareMechanics* currentTarget);
    void ResetSquaresInDeletedHistory(const std::vector<SquareMechanics*>& deletedFromHistory);
    void HistoryAndSquaresResetToThisBlueSquare(SquareMechanics* clickedBlueSquare);
    void SetActiveSquares(SquareMechanics* currentSquare);
    void SetCurrentPlayerSquare(SquareMechanics* currentSquare);
    void DeactivateOldCurrentPlayerSquare();
    void DeactiveNonBlueSquares();
    void SetAdjescentSquaresActive(const std::vector<SquareMechanics*>& adjescentSquares);
    bool CheckIfAnySquaresAreCurrent(const std::vector<SquareMechanics*>& adjescentSquares) const;
    void ActivateAllSquares();
    void IncreaseCoinCount();
    void DecreaseCoinCount();
    void EndSquareBounce();
    void UpdateGameBoardEffectsAndSprites();
    void EnableTouch() { touchEnabled = true; }
    void DisableTouch() { touchEnabled = false; }

    // Judging.
    void CalculateResult();
    int CountMistakes() const;
    int CheckForMistakesOnRoad() const;
    void NoMistakesCheckMazeStatus();
    bool CheckMazeFinished();
    void CalculateTypeOfWin();
    void CheckCoinWin();
    void NormalWin();
    void CoinWin();
    void ForgotCoin();
    void MistakeMade();
    void RemoveEndSquareRoadTile();
    void CheckNumberOfFailedAttempts();
    bool CheckTutorialLevel() const;
    void CheckIfTutorialLevelAndShowFadeXs();
    void GameWon();
    void CheckFirstTutorialStatus();
    void CheckTutorialProgress();
    void CheckForSecretsWon();
    void PlayWinSFX();
    void DisableEndSquareEffect();
    void AddPuzzleCompletedPerSession();
    void RemovePuzzleCompletedPerSession();

    // Hints.
    void HintShowSomeXs();
    void ShowXsOnGameBoard(bool tutorial);
    void ShowTreesOnGameBoard();
    SquareMechanics* RandomBadSquareNotInShown(std::vector<SquareMechanics*>& badSquares,
                                               const std::vector<SquareMechanics*>& showSquares);
    void RandomizeList(std::vector<SquareMechanics*>& badSquares);
    void ShowXsInShowList(const std::vector<SquareMechanics*>& showSquares);

    // Results (the results screen fills these in).
    void ShowResultsPopUp();
    void UpdatePlayerData();
    void LoadNextScene();

    SquareMechanics* SquareAt(int x, int y) const;

private:
    bool LoadLevelImage(const LevelImage& level);
    bool RefuseLevel(const std::string& reason);
    engine::Routine HoldThenSetupStartingSquare();
    engine::Routine HoldReveal(engine::Handle<engine::GameObject> child);
    engine::Routine HoldHide(engine::Handle<engine::GameObject> child);
    engine::Routine HoldHouseReveal(engine::Handle<engine::GameObject> house);
    engine::Routine HoldHideButton(engine::Handle<engine::GameObject> button, float wait,
                                   engine::Vector3 target);
    engine::Routine WinResultsDisplay();
    engine::Routine HoldThenFinishResults();
    engine::Routine ShakeScreen();
    void ShowHelpingHand();
};
