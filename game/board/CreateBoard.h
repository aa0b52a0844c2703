// The board controller: builds a level's board from its image, keeps the road, judges it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "game/board/BoardInput.h"
#include "puzzle/Board.h"
#include "puzzle/Palette.h"

namespace engine {
class Button;
class Text;
class UIImage;
}  // namespace engine
// Forward declarations are enough here because these types appear only behind handles and
// pointers. Code that reaches into one needs its own header, as the dressing code includes those
// of Button and SquareMechanics.
class SquareMechanics;
class ScreenShake;
class PinchZoom;
class HelpMenuMechanics;

// A shipped level image, loaded only when it is chosen.
struct LevelImage {
    // Only the path is kept, so a whole catalogue can sit in memory without its pixels. The
    // decoded picture has a separate place, currentLevel.
    std::filesystem::path file;
};

// Wraps one block's list so that a catalogue is read with two indices, block first and then level:
// all_levels[2].levels[0] is the first level of the third block. Blocks may differ in length, so
// the second index has to be checked against that block's own list.
struct BlockWrapper {
    std::vector<LevelImage> levels;
};

// Ties one colour of a level image to the prefab built for it. The palette member carries the same
// colours as plain values, so the two tables have to change together.
struct ColorToTemplate {
    engine::Color color;
    engine::Prefab squareTemplate;
};

class CreateBoard : public engine::Behaviour, public BoardInput {
public:
    // ---- Level catalogue and colour table (scene data) ----
    std::vector<BlockWrapper> all_levels;
    // The daily lists are flat, unlike all_levels and extra_levels, so a single index picks a
    // level and there is no block to look up.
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
    // Handles rather than plain pointers, because a square can go while its entry stays:
    // HideSquare destroys the object and does not touch this list. The dressing loops test each
    // handle before use, and a new loop must do the same.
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

    // ---- Zoom ----
    // The camera's zoom; the win asks it to glide back to the full view (AfterWinCheckZoom).
    engine::Handle<PinchZoom> pinchZoom;

    // ---- Timings of the reveal, the results and the secrets (scene data) ----
    // The board's reveal and hide: each square waits a random hold in [shortest, longest], then
    // grows in; the buttons slide off to their places above the screen one after another.
    float squareGrowSeconds = 0;
    float shortestSquareHold = 0, longestSquareHold = 0;
    float buttonSlideSeconds = 0;
    float firstButtonsWait = 0, secondButtonsWait = 0;
    engine::Vector3 levelsAndSettingsOff, hintAndHelpOff;
    // The coin rewards: the wait before the first prize's flowers and before the wheel spins;
    // each golden flower holds, flies to the bank and lingers there; a big prize sends this many
    // at a time.
    float firstPrizeDelay = 0, wheelSpinDelay = 0;
    float goldenFlowerHold = 0, goldenFlowerFlight = 0, goldenFlowerLinger = 0;
    int flowersPerBigStep = 0;
    // The secret flower: a repeated win's wait before its petal, the petal's fade in and settle,
    // the group's glide home, the completion background's and question mark's fades, the steps
    // of the petals turning white, and the pause after the last.
    float repeatedWinPetalWait = 0, petalFade = 0, petalSettle = 0, secretGroupGlide = 0;
    float secretBackgroundFade = 0, questionMarkFade = 0, petalWhiteStep = 0, afterLastPetal = 0;

    // ---- Results and buttons (scene objects) ----
    engine::Handle<engine::Button> nextButton, replayButton;
    engine::Handle<engine::GameObject> secretCompletionBG;
    engine::Handle<engine::GameObject> resultsPopUp;
    engine::Sprite replayButton_replayLevel, nextButton_mainMenu, nextButton_nextLevel;
    // The exit needs the whole object, to move it and then deactivate it, and looks up the Button
    // component only to block taps. An empty handle is allowed: both steps then pass over that
    // button.
    engine::Handle<engine::GameObject> hintButton, helpButton, settingsButton, levelsButton;

    // ---- Results screen and rewards ----
    engine::Sprite nextButton_withAd, replayButton_withAd;
    engine::Handle<engine::Text> resultsTitleText;
    // The number in each string equals its index, so entry 3 is resultMenu_Title_3. The list is an
    // ordinary public field that can be replaced, so a pick should be bounded by size() and not by
    // a fixed six.
    std::vector<std::string> funResultTitles{"resultMenu_Title_0", "resultMenu_Title_1",
                                             "resultMenu_Title_2", "resultMenu_Title_3",
                                             "resultMenu_Title_4", "resultMenu_Title_5"};
    engine::Handle<engine::Text> currentLevelText, resultsLevelsCompletedText;
    engine::Handle<engine::UIImage> progressGreenArea;
    engine::Handle<engine::GameObject> prizeWheel;
    engine::Sprite prizeWheel0, prizeWheel1, prizeWheel2;
    int prizeWheelIndex = 0;
    int timesCoinsGiven = 0;
    int randomCoinReward = 0;
    std::vector<engine::Handle<engine::Transform>> goldenFlowers;  // anchors on the pop-up
    engine::Prefab goldenFlowerEffect;
    engine::Handle<engine::GameObject> bankEffectPosition;
    bool coinSound = false;
    engine::Handle<engine::GameObject> button_playAd;
    engine::Handle<engine::Text> adText;

    // ---- Secret flowers ----
    int newSecret = 0;  // the secret recorded at this win, 0 if none
    bool allSecretsFound = false;
    engine::Handle<engine::GameObject> secretFlowerGroup;
    // A flat list with a stride of six: block b, counted from 1, starts at 6 * (b - 1), so block 3
    // covers indices 12 to 17. The white list below has a stride of five and gives the same block
    // 10 to 14, so an index must not be carried from one list to the other.
    std::vector<engine::Sprite> secretFlowerImages;       // six per block from block 1
    std::vector<engine::Sprite> secretFlowerWhiteImages;  // five per block from block 1
    engine::Handle<engine::UIImage> questionMark, outline, completeFlower;
    engine::Handle<engine::UIImage> petalImageColor1, petalImageColor2, petalImageColor3,
        petalImageColor4;
    engine::Handle<engine::UIImage> petalImageWhite1, petalImageWhite2, petalImageWhite3,
        petalImageWhite4;
    engine::Handle<engine::UIImage> petalImageWhite21, petalImageWhite22, petalImageWhite23,
        petalImageWhite24;
    engine::Prefab whiteEffectPetal, whiteEffects, whiteEffects2, whiteEffectsLight;
    // The list begins at block 2, so a block number is not an index: with one entry a block, block
    // 4 is entry 2, and block 1 would give -1.
    std::vector<engine::Prefab> completedFlowerEffects;              // from block 2
    std::vector<engine::Prefab> completedFlowerEffectsResultScreen;  // from block 2
    engine::Handle<engine::Text> tapToContinueText, plus20flowersText;

    void Start() override;
    void OnDestroy() override;

    // Construction.
    void AssignImagesToButtons();
    void SetUpCamera();
    SquareMechanics* GetAbove(SquareMechanics* targetSquare) const override;
    SquareMechanics* GetBelow(SquareMechanics* targetSquare) const override;
    SquareMechanics* GetLeft(SquareMechanics* targetSquare) const override;
    SquareMechanics* GetRight(SquareMechanics* targetSquare) const override;
    std::vector<SquareMechanics*> GetAdjescentSquares(SquareMechanics* targetSquare) const;

    // Dressing, reveal and exit.
    void HideButtonsAndMenus();

    // Road history and enterable squares.
    void AddToHistoryList(SquareMechanics* currentSquare) override;
    SquareMechanics* GetPreviousPreviousSquareInHistoryList() const override;
    void HistoryAndSquaresResetToThisBlueSquare(SquareMechanics* clickedBlueSquare) override;
    void SetActiveSquares(SquareMechanics* currentSquare) override;
    void IncreaseCoinCount() override;
    void DecreaseCoinCount() override;
    void EndSquareBounce() override;
    // The player's comforts on the road, each the same move a finger makes: the last step taken
    // back (dragging back onto the square before the head), the head moved one square (a drag
    // onto that neighbour), the road taken back to the start (a tap on the start).
    void UndoLastStep();
    void MoveRoadHead(int dx, int dy);
    void TakeRoadBackToStart();
    void EnableTouch() override { touchEnabled = true; }
    void DisableTouch() override { touchEnabled = false; }

    // The rest of what the squares and tools read (BoardInput).
    bool TouchEnabled() const override { return touchEnabled; }
    SquareMechanics* RoadHead() const override;
    int BoardWidth() const override { return gameBoardWidth; }
    float BorderSize() const override { return borderSize; }
    HelpMenuMechanics* HelpMenu() const override;

    // Judging.
    void CalculateResult() override;
    int CheckForMistakesOnRoad() const override;
    void NormalWin();
    void AddPuzzleCompletedPerSession();
    void RemovePuzzleCompletedPerSession();

    // Hints.
    void HintShowSomeXs() override;
    void ShowXsOnGameBoard(bool tutorial) override;
    void ShowTreesOnGameBoard();

    // Results screen and rewards.
    void SavePlayerData();
    void AddRewardCoinsToPlayerDataAndUpdateFlowerDisplay();
    int GetRandomCoinReward();
    void SetPrizeWheel();
    int GetPrizeWheelTargetNumber();
    engine::Routine HoldShowFlower(int reward, bool bigPrize);
    // Seconds the reward's flowers take to reach the bank, which the screen waits for.
    static float RewardWaitTime(int reward);

    SquareMechanics* SquareAt(int x, int y) const;
    // The level in play as the rule book sees it (the results' best road reads it).
    const puzzle::Board& BoardState() const { return boardState; }

private:
    // The steps that only the board controller itself takes.

    // Construction.
    void GetLevelFromLevelManager();
    void AssignFunctionsToButtons();
    void GetBoardSize();
    void CreateSquares();
    void GenerateSquare(int x, int y);
    void GetColorAndInstantiate(int x, int y, engine::Vector3 squareSpawnPoint);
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

    // Dressing, reveal and exit.
    void DisplayGrassOnTiles();
    void SetRandomGrassTile(SquareMechanics* square);
    void DisplayWaterOnTiles();
    void AddWaterDebriLayout(SquareMechanics* square);
    void InstantiateTileDebri();
    void SetRandomDebriLayout(SquareMechanics* square);
    void HideGameBoard();
    engine::Routine HoldHideLevelsButton();
    engine::Routine HoldHideSettingsButton();
    engine::Routine HoldHideHintButton();
    engine::Routine HoldHideHelpButton();
    engine::Routine HideLevelsButton();
    engine::Routine HideSettingsButton();
    engine::Routine HideHintButton();
    engine::Routine HideHelpButton();

    // Road history and enterable squares.
    void RemoveFromHistoryList(SquareMechanics* currentSquare);
    void RemoveLastFromHistoryList();
    void PrintHistoryList();
    SquareMechanics* GetFirstSquareInHistoryList() const;
    SquareMechanics* GetPreviousSquareInHistoryList() const;
    void ResetHistoryListTo(SquareMechanics* currentTarget);
    void ResetSquaresInDeletedHistory(const std::vector<SquareMechanics*>& deletedFromHistory);
    void SetCurrentPlayerSquare(SquareMechanics* currentSquare);
    void DeactivateOldCurrentPlayerSquare();
    void DeactiveNonBlueSquares();
    void SetAdjescentSquaresActive(const std::vector<SquareMechanics*>& adjescentSquares);
    bool CheckIfAnySquaresAreCurrent(const std::vector<SquareMechanics*>& adjescentSquares) const;
    void ActivateAllSquares();
    void UpdateGameBoardEffectsAndSprites();

    // Judging.
    int CountMistakes() const;
    void NoMistakesCheckMazeStatus();
    bool CheckMazeFinished();
    void CalculateTypeOfWin();
    void CheckCoinWin();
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

    // Hints.
    SquareMechanics* RandomBadSquareNotInShown(std::vector<SquareMechanics*>& badSquares,
                                               const std::vector<SquareMechanics*>& showSquares);
    void RandomizeList(std::vector<SquareMechanics*>& badSquares);
    void ShowXsInShowList(const std::vector<SquareMechanics*>& showSquares);

    // Results screen and rewards.
    void ShowResultsPopUp();
    void UpdatePlayerData();
    int CheckPlayerDataLevelResults() const;
    void UpdateResultsInPlayerData();
    void UpdatePlayerProfile();
    engine::Routine FirstResultsPrize();
    engine::Routine HoldWheelSpin(int reward, bool bigPrize);
    engine::Routine NewWheelSpin(int reward, bool bigPrize);
    engine::Routine HoldGoldenFlowerThenFlyToBank(engine::Handle<engine::GameObject> goldenFlower,
                                                  int reward);
    engine::Routine GoldenFlowerFlyToTheBank(engine::Handle<engine::GameObject> goldenFlower,
                                             int reward);
    engine::Routine PlayCoinSFXDelayed();
    void RadomizeGoldenFlowerList();
    void UpdateLevelsCompleted(bool newWin);
    void UpdateResultsTitle();
    void ReducePuzzlesCompletedOnLastLevelInBlock();
    void UpdateNextImageIfPuzzlesCompletedHitsThreshold();
    engine::Routine ShowAdButton(bool newWin);
    engine::Routine EnableResultButtons(bool newWin);
    void LoadNextScene();
    void LoadLevelsMenu();

    // Secret flowers.
    void UpdateGameDataWithSecretFound(int secretNumber);
    void LoadCorectBlockSecretFlower();
    void ShowSecretsDiscoveredOnResultsPopUpForBlock();
    void HideSecretFlowerGroup();
    void NewSecretsFoundAnimation();
    void CheckIfAllSecretsAreFound();
    engine::Routine Secret1Animation();
    engine::Routine Secret2Animation();
    engine::Routine Secret3Animation();
    engine::Routine Secret4Animation();
    void ShowGreenPetal1();
    void ShowGreenPetal2();
    void ShowGreenPetal3();
    void ShowGreenPetal4();
    void RevealSecretPetalOne();
    void RevealSecretPetalTwo();
    void RevealSecretPetalThree();
    void RevealSecretPetalFour();
    void RevealColoredFlower();
    engine::Routine FadeOutOverTime(engine::Handle<engine::UIImage> img, float alphaEnd,
                                    float duration);
    engine::Routine FadeInSecretCompletionBG();
    engine::Routine MoveSecretFlowerGroupToOrigin(float duration);
    engine::Routine SecretFlowerCompletionAnimation(int startingAnimationPetal);
    engine::Routine PetalsAllWhite(int firstPetal, int secondPetal, int thirdPetal,
                                   int fourthPetal);
    void TurnOffGreenPetal1Image();
    void TurnOffGreenPetal2Image();
    void TurnOffGreenPetal3Image();
    void TurnOffGreenPetal4Image();
    void StartWhiteEffectsLight();
    void CompletedFlowerEffect();
    engine::Routine HoldTapToContinueTextReveal();
    engine::Routine HoldPlus20FlowersTextReveal();
    void FlowerAchievementUnlock();

    // The level in play as the rule book sees it: grid, forbidden squares and road. The squares'
    // kind, road and forbidden flags and the history list are a view of it, and every change of
    // the road is a move on it.
    puzzle::Board boardState;
    SquareMechanics* SquareAtIndex(std::optional<int> index) const;
    // Rebuilds the history list (the road as squares) from the road's square indices.
    void ShowRoad();
    // Sets isBad on the open ground a rule square forbids.
    void MarkSquaresForbiddenBy(SquareMechanics* ruleSquare);

    bool LoadLevelImage(const LevelImage& level);
    bool RefuseLevel(const std::string& reason);
    engine::Routine HoldThenSetupStartingSquare();
    // Each square draws its own hold, which is what makes the board appear in scattered order
    // instead of all at once.
    engine::Routine HoldReveal(engine::Handle<engine::GameObject> child);
    engine::Routine RevealSquare(engine::Handle<engine::GameObject> child);
    // The house gets a second hold that starts only after its square is fully grown, so it shows
    // at the earliest about 0.6 seconds into the reveal and at the latest about 1.5.
    engine::Routine HoldHouseReveal(engine::Handle<engine::GameObject> house);
    engine::Routine HoldHide(engine::Handle<engine::GameObject> child);
    // Destroys the square once its scale is zero. The pieces parented under it go with it and need
    // no cleanup of their own.
    engine::Routine HideSquare(engine::Handle<engine::GameObject> child);
    // Grows or shrinks a square to `target` over the reveal's time, frame by frame.
    engine::Routine ScaleSquareTo(engine::Handle<engine::GameObject> child, engine::Vector3 target);
    // Target is a local position, measured from the button's parent, and the slide starts from
    // wherever the button stands at that moment.
    engine::Routine SlideButtonOff(engine::Handle<engine::GameObject> button,
                                   engine::Vector3 target);
    // Does nothing for an empty layout, so callers may pass on whatever the theme gave them,
    // including the empty prefab used when there is no theme manager.
    void PlaceDebriLayout(SquareMechanics* square, engine::Transform& anchor,
                          const engine::Prefab& layout);
    engine::Routine WinResultsDisplay();
    engine::Routine HoldThenFinishResults();
    engine::Routine ShakeScreen();
    void ShowHelpingHand();
    // A designer's test play records nothing: no result, no coins, no secret.
    bool IsTestPlay() const { return levelOverride.has_value(); }
    std::vector<int>* SecretRecord() const;
    engine::UIImage* ColoredPetal(int k) const;
    engine::UIImage* WhitePetal(int k) const;
    engine::UIImage* GreenPetal(int k) const;
    engine::Routine SecretAnimation(int k);
    engine::Routine RevealPetalWithSparkle(int k);
};
