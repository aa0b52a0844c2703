// The level generator: random and filled layouts, the road repair, the automatic player's
// playability test, the batch, and the export of kept boards as level images.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/CreateBoard.h"
#include "game/generator/SquareMechanicsAuto.h"
#include "puzzle/Grid.h"
#include "puzzle/Palette.h"

// Randomness: the layouts, the pool draws and the repair's replacement draws come from the
// engine's shared generator (engine::Random), as every draw of the game does. The automatic
// player's walks do not: they use the puzzle's own generator, seeded from the board itself (its
// squares' kinds and the number of walks), so testing the same board twice gives the same
// result and a test never shifts the engine's sequence that later layouts draw from.
class AutoGenerate : public engine::Behaviour {
public:
    // Templates are told apart by name: a layout entry "is" a template when the names agree.
    engine::Prefab startSquare, blueOrangeSquare, blueSquare, endSquare, redSquare, greenSquare,
        blackSquare, coinSquare, orangeSquare;
    engine::Handle<engine::Button> newButton, testButton, saveButton, fillButton;
    std::vector<engine::Prefab> randomGeneration;
    std::vector<engine::Handle<SquareMechanicsAuto>> activeGameBoard;
    std::vector<engine::Handle<SquareMechanicsAuto>> badPath;
    engine::Handle<SquareMechanicsAuto> startingSquare, currentSquare;
    std::vector<ColorToTemplate> colorMappings;
    int gameBoardWidth = 7;
    int gameBoardHeight = 10;
    float borderSize = 1;
    bool allBlackBoard = false;
    int randomFromBlackSquares = 8;
    int randomFromGreenSquares = 1;
    int randomFromRedSquares = 1;
    int randomFromOrangeSquares = 1;
    int numOfCoins = 1;
    int attempts = 1000;
    int winCount = 0;
    int lossCount = 0;
    float winPercentage = 0;
    engine::Handle<engine::Text> resultsText;
    // The board's level code, to share it: shown under the results and logged whenever the
    // board is tested (which a new board is at once) or saved. Read through the export palette.
    std::optional<puzzle::Palette> palette;
    engine::Handle<engine::Text> codeText;
    std::string levelCode;
    std::vector<engine::Handle<SquareMechanicsAuto>> availableMoves;
    int coinVictory = 0;
    bool multiMaps = false;
    int mapsCreated = 10;
    float targetWinPercentage = 10;
    float lowestWinPercentage = 0;

    // The UTC clock for image names; tests set a fixed time.
    std::function<std::chrono::system_clock::time_point()> utcNow = [] {
        return std::chrono::system_clock::now();
    };
    // Every image written, in order (the designer program prints them).
    std::vector<std::string> savedFiles;
    // The batch has built its last board.
    bool batchFinished = false;
    // Boards built by the batch so far.
    int batchBoardsBuilt = 0;

    void Start() override;

    void NewButtonOnClick();
    void TestButtonOnClick();
    void FillButtonOnClick();
    void SaveButtonOnClick();

    void GameBoardRandomGeneration();
    void RandomizeGeneration();
    void CreateBoardFromRandomGeneration();
    void SetUpCamera();
    void SetIsBadOnSquares();
    void ResetIsBadOnSquares();
    void UpdateRandomGenerationList();
    void ChangeRandomGeneration();
    engine::Routine ChangeGameBoardAroundRedoVuro();
    void FindSuroundingSquaresAndChangeToGood(SquareMechanicsAuto& square);
    void OnRedChange(SquareMechanicsAuto& square);
    void OnGreenChange(SquareMechanicsAuto& square);
    void OnOrangeChange(SquareMechanicsAuto& square);
    void ChangeActiveGameBoardSquareToBlue(SquareMechanicsAuto& square);
    void ChangeActiveGameBoardSquareToBlack(SquareMechanicsAuto& square);
    void ChangeActiveGameBoardSquareToRed(SquareMechanicsAuto& square);
    void ChangeActiveGameBoardSquareToGreen(SquareMechanicsAuto& square);
    void ChangeActiveGameBoardSquareToOrange(SquareMechanicsAuto& square);

    void StartAITesting();
    void FindAvailableMoves(SquareMechanicsAuto& square);
    void PostResults();
    void SaveMapAsPNG();
    void ShowLevelCode();
    std::string MapName() const;
    engine::Routine MultiMapGeneration();
    void DisplayPercentageCompleted(int i);

    // The board's neighbours, the rule book's grid arithmetic; empty where there is none.
    SquareMechanicsAuto* GetAbove(const SquareMechanicsAuto* square) const;
    SquareMechanicsAuto* GetBelow(const SquareMechanicsAuto* square) const;
    SquareMechanicsAuto* GetLeft(const SquareMechanicsAuto* square) const;
    SquareMechanicsAuto* GetRight(const SquareMechanicsAuto* square) const;

private:
    // The board as a level image: one pixel a square in the export colours.
    engine::Image BoardImage() const;
    puzzle::Grid Shape() const;
    SquareMechanicsAuto* SquareAtIndex(std::optional<int> index) const;
    bool InLayout(const engine::Prefab& squareTemplate) const;
    void DestroyBoard();
    void SetToolButtons(bool save, bool test, bool fill);
    void CollectBadPath();
};
