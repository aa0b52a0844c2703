// Judging the road at the end square (mistakes and help, the two wins, tutorial progress, the
// session counter), then the results screen: recording the win, texts, advert pacing, buttons.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"
#include "game/board/HelpMenuMechanics.h"
#include "game/board/Hint_AdManager.h"
#include "game/board/LevelManager.h"
#include "game/board/PinchZoom.h"
#include "game/board/SquareMechanics.h"
#include "game/common/HandBobble3.h"
#include "game/common/ScreenShake.h"
#include "game/common/SoundManager.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

namespace {
// Lets callers read the selection without a null test: with no level manager they get a
// default-built one. It returns a reference to the live object, so a level change made later shows
// through it.
const LevelManager& Selection() {
    static LevelManager none;
    return LevelManager::levelManager ? *LevelManager::levelManager : none;
}
}  // namespace

// The mistake count decides first, so a road over a forbidden square counts as a mistake even if
// it reaches the end with all the keys.
void CreateBoard::CalculateResult() {
    if (CountMistakes() > 0)
        MistakeMade();
    else
        NoMistakesCheckMazeStatus();
}

// The judgement is the rule book's: forbidden squares on the road first, then whether the road
// ends on the end square, then whether it collects every key.
int CreateBoard::CountMistakes() const {
    return boardState.ForbiddenOnRoad();
}

int CreateBoard::CheckForMistakesOnRoad() const {
    return boardState.ForbiddenOnRoad();
}

void CreateBoard::NoMistakesCheckMazeStatus() {
    // A road without mistakes that does not finish on the end square brings neither a win nor a
    // penalty, and play just goes on.
    if (CheckMazeFinished()) CalculateTypeOfWin();
}

bool CreateBoard::CheckMazeFinished() {
    mazeFinished = puzzle::EndsOnEnd(boardState.grid, boardState.road);
    return mazeFinished;
}

void CreateBoard::CalculateTypeOfWin() {
    // A board without keys is won by reaching the end. Otherwise the road must have collected all
    // of them.
    if (availableKeys <= 0)
        NormalWin();
    else
        CheckCoinWin();
}

void CreateBoard::CheckCoinWin() {
    if (puzzle::CollectsAllKeys(boardState.grid, boardState.road))
        CoinWin();
    else
        ForgotCoin();
}

void CreateBoard::NormalWin() {
    Debug::Log("Excellent, you made it to the end!");
    GameWon();
}

void CreateBoard::CoinWin() {
    Debug::Log("Excellent, you retrieved the coin!");
    GameWon();
}

void CreateBoard::ForgotCoin() {
    Debug::Log("Awww, you forgot the coin.");
    // A missed key costs the same as a forbidden square: the last step is undone and the attempt
    // counts as failed.
    MistakeMade();
}

// Takes back only the last step and leaves the rest of the road for the player to correct. Both
// forbidden squares and missed keys end up here.
void CreateBoard::MistakeMade() {
    Debug::Log("mistake made removing last from historylist");
    RemoveEndSquareRoadTile();
    RemoveLastFromHistoryList();
    if (screenShake) screenShake->StartCoroutine(screenShake->Shake(0.2f, 0.05f));
    CheckIfTutorialLevelAndShowFadeXs();
}

void CreateBoard::RemoveEndSquareRoadTile() {
    SquareMechanics* endSquare = GetEndingSquare();
    PlayNamedSound("neg1");
    if (endSquare) endSquare->FadeEndRoadDisplay();
    // Counted before the check below, so the first failure is seen as 1 and the second as 2.
    ++failedAttempts;
    CheckNumberOfFailedAttempts();
}

HelpMenuMechanics* CreateBoard::HelpMenu() const { return helpMenu.get(); }

void CreateBoard::CheckNumberOfFailedAttempts() {
    // Help comes on every second failure: 2, 4, 6 and so on. The levels named by
    // CheckTutorialLevel open the help menu itself, while the others only get the pointing hand.
    if (failedAttempts % 2 != 0) return;
    if (CheckTutorialLevel()) {
        if (helpMenu) helpMenu->HelpButtonCommand();
    } else {
        ShowHelpingHand();
    }
}

void CreateBoard::ShowHelpingHand() {
    // Block 1 has a hand object of its own. A hand without HandBobble3 is simply switched on, so
    // it still appears, only without that component's handling.
    Handle<GameObject> hand = Selection().block == 1 ? helpingHand_questionmark : helpingHand;
    if (!hand) return;
    if (auto* bobble = hand->GetComponent<HandBobble3>())
        bobble->TurnOnHelpingHand();
    else
        hand->SetActive(true);
}

bool CreateBoard::CheckTutorialLevel() const {
    const int b = Selection().block, l = Selection().level;
    return (b == 1 && (l == 2 || l == 7)) || ((b == 3 || b == 4) && l == 1);
}

// Decides which levels show fading crosses after a mistake: in scroll 0, all of block 1, level 1
// of block 2, and levels 1 and 2 of block 4. This is a different set from CheckTutorialLevel,
// which chooses the kind of help, so changing one does not change the other.
void CreateBoard::CheckIfTutorialLevelAndShowFadeXs() {
    const LevelManager& s = Selection();
    if (s.scroll != 0) return;
    bool tutorial = s.block == 1 || (s.block == 2 && s.level == 1) ||
                    (s.block == 4 && (s.level == 1 || s.level == 2));
    if (tutorial) ShowXsOnGameBoard(true);
}

// Everything up to the coroutine runs in the same frame, so touch is off before the exit animation
// begins. The win is written to the player data only later, in UpdatePlayerData, and the tutorial
// check at the top allows for that by adding the current win itself.
void CreateBoard::GameWon() {
    CheckFirstTutorialStatus();
    CheckForSecretsWon();
    PlayWinSFX();
    touchEnabled = false;
    if (pinchZoom) pinchZoom->AfterWinCheckZoom();
    // Must come before the results screen, which reads this counter to choose the button pictures.
    AddPuzzleCompletedPerSession();
    DisableEndSquareEffect();
    StartCoroutine(WinResultsDisplay());
}

void CreateBoard::CheckFirstTutorialStatus() {
    // Once the flag is stored as 1, later wins skip the counting.
    if (PlayerPrefs::GetInt("FirstTutorialComplete", 0) == 0) CheckTutorialProgress();
}

void CreateBoard::CheckTutorialProgress() {
    GameDataControl* gd = GameDataControl::gdControl;
    int won = 1;  // the win being processed is not recorded yet
    // Only the first block's list is counted. With nine entries at 1, won becomes 10, which passes
    // the test below and sets the flag; with eight it is 9 and nothing happens.
    if (gd && !gd->all_level_results.empty())
        won += static_cast<int>(std::count(gd->all_level_results[0].begin(),
                                           gd->all_level_results[0].end(), 1));
    if (won > 9) {
        Debug::Log("Tutorial has been complete");
        PlayerPrefs::SetInt("FirstTutorialComplete", 1);
    }
}

void CreateBoard::PlayWinSFX() {
    PlayNamedSound("winSFX");
    SquareMechanics* endSquare = GetEndingSquare();
    // The small burst is placed at the end square without a parent, so it is not among the board's
    // children that HideGameBoard shrinks and destroys. The big one is attached to its own
    // position object.
    if (confetti_small && endSquare)
        Instantiate(confetti_small, endSquare->transform().position(), {}, nullptr);
    if (confetti_big && confettiPosition)
        Instantiate(confetti_big, confettiPosition->transform().position(), {90, 0, 0},
                    &confettiPosition->transform());
}

void CreateBoard::DisableEndSquareEffect() {
    if (SquareMechanics* e = GetEndingSquare()) e->TurnOffEndEffect();
}

// Sets the timing of the exit: the buttons and trees start at once, the squares begin to leave
// after 2.5 seconds, and the results follow a second later, 3.5 seconds after the win.
Routine CreateBoard::WinResultsDisplay() {
    HideButtonsAndMenus();
    ShowTreesOnGameBoard();
    co_await WaitForSeconds(2.5f);
    HideGameBoard();
    StartCoroutine(HoldThenFinishResults());
}

Routine CreateBoard::HoldThenFinishResults() {
    co_await WaitForSeconds(1.0f);
    // The screen is switched on before the data is updated, so the title and pictures are in place
    // when UpdatePlayerData starts the delayed buttons and fills in the progress.
    ShowResultsPopUp();
    UpdatePlayerData();
}

void CreateBoard::AddPuzzleCompletedPerSession() {
    PlayerPrefs::SetInt("puzzlesCompletedThisSession",
                        PlayerPrefs::GetInt("puzzlesCompletedThisSession", 0) + 1);
}

void CreateBoard::RemovePuzzleCompletedPerSession() {
    int n = PlayerPrefs::GetInt("puzzlesCompletedThisSession", 0) - 1;
    // Never stored below zero, so a removal without a matching win cannot leave a negative count.
    PlayerPrefs::SetInt("puzzlesCompletedThisSession", std::max(0, n));
}

// ---- Results screen ----

void CreateBoard::ShowResultsPopUp() {
    Debug::Log("Results Menu Drops Down!");
    if (resultsPopUp) resultsPopUp->SetActive(true);
    SetPrizeWheel();
    // The order of these two calls matters: the counter is lowered first, and the pictures are
    // then chosen from the lowered value.
    ReducePuzzlesCompletedOnLastLevelInBlock();
    UpdateNextImageIfPuzzlesCompletedHitsThreshold();
    // Block 1 has no secrets of its own (its finds would be block 2's record), so its screen
    // shows no flower either.
    const LevelManager& s = Selection();
    if (s.scroll != 0 || s.block < 2) {
        HideSecretFlowerGroup();
    } else {
        LoadCorectBlockSecretFlower();
        ShowSecretsDiscoveredOnResultsPopUpForBlock();
    }
    UpdateResultsTitle();
}

// Only the first recorded win of a level pays coins, counts towards the profile and saves. Test
// plays, missing player data and levels already beaten leave newWin false, yet still go on to the
// secrets, the progress text and the buttons.
void CreateBoard::UpdatePlayerData() {
    bool newWin = false;
    if (IsTestPlay()) {
        Debug::Log("Test play of " + currentLevelName + ": the win is not recorded.");
    } else if (!GameDataControl::gdControl) {
        Debug::LogError("No player data: the win is not recorded.");
    } else if (CheckPlayerDataLevelResults() != 0) {
        // The entry must be read before UpdateResultsInPlayerData sets it to 1, or each win would
        // look like a repeat.
        Debug::Log("You have already beat this level.");
    } else {
        newWin = true;
        UpdateResultsInPlayerData();
        AddRewardCoinsToPlayerDataAndUpdateFlowerDisplay();
        UpdatePlayerProfile();
        SavePlayerData();
    }
    // Both calls come before the test of allSecretsFound and newSecret, which decides whether the
    // advert button is offered or the celebration has the screen to itself.
    NewSecretsFoundAnimation();
    CheckIfAllSecretsAreFound();
    if (allSecretsFound && newSecret != 0)
        Debug::Log("flower show dont show ad");
    else
        StartCoroutine(ShowAdButton(newWin));
    // Runs after the recording, so the completed count already includes a new win.
    UpdateLevelsCompleted(newWin);
    StartCoroutine(EnableResultButtons(newWin));
}

namespace {
// The player-data entry of a selection, or none for a selection the lists do not hold.
int* ResultEntry(GameDataControl& gd, const LevelManager& s) {
    // Stays null for an unknown scroll or block, and the last test then turns that into "no
    // entry". Reading and writing a result both go through this lookup, so they cannot disagree
    // about where a level is kept.
    std::vector<int>* list = nullptr;
    int index = s.level - 1;
    if (s.scroll == 0) {
        if (s.block >= 1 && s.block <= static_cast<int>(gd.all_level_results.size()))
            list = &gd.all_level_results[s.block - 1];
    } else if (s.scroll == 1) {
        if (s.block == 1 || s.block == 2) {
            list = &gd.daily_level_results;
            if (s.level < 1 || s.level > 5) return nullptr;  // one half never reaches the other
            // The daily list holds both blocks in a row, five levels each. Level 3 of block 1 is
            // index 2, and level 3 of block 2 is 1 * 5 + 3 - 1 = 7.
            index = (s.block - 1) * 5 + s.level - 1;
        } else if (s.block == 3) {
            list = &gd.extra_level_block_1_results;
        }
    }
    // Catches a level of 0, which gives index -1, as well as a list shorter than the level asks
    // for.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    // Points into the player data's own vector, so writing through it changes the record. Use it
    // at once and do not keep it: resizing the list would leave it dangling.
    return &(*list)[index];
}
}  // namespace

int CreateBoard::CheckPlayerDataLevelResults() const {
    GameDataControl* gd = GameDataControl::gdControl;
    const int* entry = gd ? ResultEntry(*gd, Selection()) : nullptr;
    // A selection without an entry reads as 0, the same value as a level not yet beaten.
    return entry ? *entry : 0;
}

void CreateBoard::UpdateResultsInPlayerData() {
    GameDataControl* gd = GameDataControl::gdControl;
    const LevelManager& s = Selection();
    int* entry = gd ? ResultEntry(*gd, s) : nullptr;
    if (!entry) {
        Debug::LogError("No result entry for scroll " + std::to_string(s.scroll) + " block " +
                        std::to_string(s.block) + " level " + std::to_string(s.level) +
                        ": nothing recorded");
        return;
    }
    *entry = 1;
    const std::string levelIndex = std::to_string(s.level - 1);
    // These branches only choose the log text. The last one can only be the extra block, because
    // ResultEntry has already refused any other selection.
    if (s.scroll == 0)
        Debug::Log("BlockIndex " + std::to_string(s.block - 1) + " LevelIndex " + levelIndex +
                   " Results updated to 1.");
    else if (s.block == 1)
        Debug::Log("Daily Puzzle Easy Block Level " + levelIndex + " Results updated to 1.");
    else if (s.block == 2)
        Debug::Log("Daily Puzzle Hard Block Level " + levelIndex + " Results updated to 1.");
    else
        Debug::Log("Extra Puzzle Block 1 Level " + levelIndex + " Results updated to 1.");
}

void CreateBoard::UpdatePlayerProfile() {
    if (GameDataControl::gdControl) GameDataControl::gdControl->AddPuzzleSolved();
}

void CreateBoard::SavePlayerData() {
    if (GameDataControl::gdControl) GameDataControl::gdControl->SavePlayerData();
}

void CreateBoard::UpdateLevelsCompleted(bool /*newWin*/) {
    const LevelManager& s = Selection();
    if (currentLevelText)
        currentLevelText->text = LocalisationSystem::GetLocalisedValue("resultMenu_level") + " " +
                                 std::to_string(s.level);
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    const std::vector<int>* list = nullptr;
    // Marks the part of the list that belongs to this block. Leaving to at 0 means "up to the
    // end", which is filled in once the list is known.
    size_t from = 0, to = 0;
    if (s.scroll == 0 && s.block >= 1 &&
        s.block <= static_cast<int>(gd->all_level_results.size())) {
        list = &gd->all_level_results[s.block - 1];
    } else if (s.scroll == 1 && (s.block == 1 || s.block == 2)) {
        list = &gd->daily_level_results;
        // The two daily blocks share one list. With 10 entries, block 1 counts indices 0 to 4 and
        // block 2 counts 5 to 9, so each shows its progress out of 5.
        const size_t half = list->size() / 2;
        from = s.block == 1 ? 0 : half;
        to = s.block == 1 ? half : list->size();
    } else if (s.scroll == 1 && s.block == 3) {
        list = &gd->extra_level_block_1_results;
    }
    if (!list) return;
    if (to == 0) to = list->size();
    const int done = static_cast<int>(std::count(list->begin() + from, list->begin() + to, 1));
    const int size = static_cast<int>(to - from);
    if (resultsLevelsCompletedText)
        resultsLevelsCompletedText->text = std::to_string(done) + "/" + std::to_string(size) + " " +
                                           LocalisationSystem::GetLocalisedValue("resultMenu");
    // An empty list gives a size of 0, and the bar then shows empty instead of dividing by zero.
    if (progressGreenArea)
        progressGreenArea->SetFillAmount(size > 0 ? static_cast<float>(done) / size : 0.0f);
}

void CreateBoard::UpdateResultsTitle() {
    if (funResultTitles.empty() || !resultsTitleText) return;
    // The upper bound is exclusive, so the pick is always a valid index. The empty list was turned
    // away above because it leaves nothing to pick from.
    const int pick = Random::Range(0, static_cast<int>(funResultTitles.size()));
    resultsTitleText->text = LocalisationSystem::GetLocalisedValue(funResultTitles[pick]);
}

// ---- Advert pacing on the buttons ----

void CreateBoard::ReducePuzzlesCompletedOnLastLevelInBlock() {
    const LevelManager& s = Selection();
    // GameWon has already counted this win, so taking one off leaves the counter where it was
    // before: finishing a block's last level does not bring the next advert closer.
    if (LevelManager::IsLastLevelOfBlock(s.scroll, s.block, s.level))
        RemovePuzzleCompletedPerSession();
}

// Swaps in the advert pictures when the session count is a multiple of the threshold. With a
// threshold of 3, the counts 3, 6 and 9 qualify. Without a connection, a hint button or its
// Hint_AdManager, the pictures stay as they are.
void CreateBoard::UpdateNextImageIfPuzzlesCompletedHitsThreshold() {
    const int completed = PlayerPrefs::GetInt("puzzlesCompletedThisSession", 0);
    Hint_AdManager* pacing = hintButton ? hintButton->GetComponent<Hint_AdManager>() : nullptr;
    const int threshold = pacing ? pacing->puzzleCompleteThreshold : 0;
    // The threshold test has to stand before the remainder, because a threshold of 0 would divide
    // by zero.
    if (!Reachability::InternetReachable() || completed < 1 || threshold <= 0 ||
        completed % threshold != 0)
        return;
    auto setPicture = [](Button* button, const Sprite& sprite) {
        if (!button) return;
        if (auto* image = button->GetComponent<UIImage>()) image->sprite = sprite;
    };
    setPicture(nextButton.get(), nextButton_withAd);
    setPicture(replayButton.get(), replayButton_withAd);
}

// ---- Finishing the screen ----

float CreateBoard::RewardWaitTime(int reward) {
    // The wait grows with the reward, in steps: 0 waits 1.5 seconds, 40 waits 2.4, 41 waits 2.615,
    // 101 waits 3.515, and anything larger a flat 4.775. ShowAdButton and EnableResultButtons both
    // use it, so a change here moves both.
    if (reward <= 0) return 1.5f;
    if (reward <= 40) return static_cast<float>(reward) * 0.01f + 2.0f;
    if (reward <= 101) return static_cast<float>(reward) * 0.015f + 2.0f;
    return 4.775f;
}

Routine CreateBoard::ShowAdButton(bool newWin) {
    // A win that was not newly recorded gets the "already completed" text at once and no advert
    // button.
    if (!newWin) {
        if (adText) {
            adText->text = LocalisationSystem::GetLocalisedValue("resultsMenu_alreadyCompleted");
            adText->gameObject()->SetActive(true);
        }
        co_return;
    }
    // A new secret adds one second. A reward of 40 with a secret therefore waits 2.4 + 1.0 = 3.4
    // seconds.
    co_await WaitForSeconds(RewardWaitTime(randomCoinReward) + (newSecret != 0 ? 1.0f : 0.0f));
    if (button_playAd) button_playAd->SetActive(true);
}

Routine CreateBoard::EnableResultButtons(bool newWin) {
    CheckIfAllSecretsAreFound();
    // The buttons stay disabled in this case. The player goes on through secretCompletionBG, which
    // is wired to LoadNextScene as well.
    if (allSecretsFound && newSecret != 0) co_return;  // the celebration leads on instead
    // A new win waits for its reward, a repeat with a new secret waits 1.5 seconds, and a plain
    // repeat has nothing to wait for.
    const float wait = newWin ? RewardWaitTime(randomCoinReward) : newSecret != 0 ? 1.5f : 0.0f;
    co_await WaitForSeconds(wait);  // even no time lets the screen settle for one frame
    for (Button* button : {nextButton.get(), replayButton.get()}) {
        if (!button) continue;
        // Both switches are needed: the button must accept presses, and its image must catch the
        // touch in the first place.
        button->SetInteractable(true);
        if (auto* image = button->GetComponent<UIImage>()) image->raycastTarget = true;
    }
}

void CreateBoard::LoadNextScene() {
    // A second tap before the load happens (the next button and the celebration both lead
    // here) must not skip a level.
    if (Engine::Get().LoadPending()) return;
    PlayNamedSound("selectSFX1");
    LevelManager* lm = LevelManager::levelManager;
    if (!lm || (lm->scroll != 0 && lm->scroll != 1)) return;
    // Tested before the level is raised, so the number never runs past the end of its block. The
    // last level leads to the level menu instead.
    if (LevelManager::IsLastLevelOfBlock(lm->scroll, lm->block, lm->level)) {
        SceneManager::LoadScene("Menu_Level");
        return;
    }
    // The level manager carries the choice across the load: the same "Game" scene opens again and
    // finds the raised level number.
    lm->level += 1;
    SceneManager::LoadScene("Game");
}

void CreateBoard::LoadLevelsMenu() {
    SceneManager::LoadScene(0);
}

// ---- Button wiring and pictures ----

void CreateBoard::AssignFunctionsToButtons() {
    if (nextButton) lifetime().Connect(nextButton->onClick, [this] { LoadNextScene(); });
    // The celebration background works as a second next button. It is optional, and so is the
    // Button on it.
    if (secretCompletionBG)
        if (auto* b = secretCompletionBG->GetComponent<Button>())
            lifetime().Connect(b->onClick, [this] { LoadNextScene(); });
}

void CreateBoard::AssignImagesToButtons() {
    Debug::Log("Result Screen Button Images Assigned");
    auto setPicture = [](Button* button, const Sprite& sprite) {
        if (!button) return;
        if (auto* image = button->GetComponent<UIImage>()) image->sprite = sprite;
    };
    // Puts the plain pictures on the buttons. This has to happen before
    // UpdateNextImageIfPuzzlesCompletedHitsThreshold, since running it afterwards would cover the
    // advert versions again.
    setPicture(replayButton.get(), replayButton_replayLevel);
    const LevelManager& s = Selection();
    if (s.scroll != 0 && s.scroll != 1) return;
    // Uses the same last-level test as LoadNextScene, so the picture agrees with where the button
    // leads: the menu after a block's last level, otherwise the next level.
    setPicture(nextButton.get(), LevelManager::IsLastLevelOfBlock(s.scroll, s.block, s.level)
                                     ? nextButton_mainMenu
                                     : nextButton_nextLevel);
}
