// Judging the road at the end square: mistakes and help, the two wins, tutorial progress,
// the session counter, hints on forbidden squares and the hand-over to the results.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"
#include "game/board/LevelManager.h"
#include "game/board/ScreenShake.h"
#include "game/profile/GameDataControl.h"
#include "game/shell/HandBobble3.h"
#include "game/shell/SoundManager.h"
#include "game/squares/HelpMenuMechanics.h"
#include "game/squares/SquareMechanics.h"

using namespace engine;

namespace {
const LevelManager& Selection() {
    static LevelManager none;
    return LevelManager::levelManager ? *LevelManager::levelManager : none;
}
}  // namespace

void CreateBoard::CalculateResult() {
    if (CountMistakes() > 0)
        MistakeMade();
    else
        NoMistakesCheckMazeStatus();
}

int CreateBoard::CountMistakes() const {
    return static_cast<int>(std::count_if(activeGameBoard.begin(), activeGameBoard.end(),
                                          [](const auto& s) { return s && s->blueSquare && s->isBad; }));
}

int CreateBoard::CheckForMistakesOnRoad() const {
    return static_cast<int>(std::count_if(historyListOfSquares.begin(), historyListOfSquares.end(),
                                          [](const auto& s) { return s && s->isBad; }));
}

void CreateBoard::NoMistakesCheckMazeStatus() {
    if (CheckMazeFinished()) CalculateTypeOfWin();
}

bool CreateBoard::CheckMazeFinished() {
    SquareMechanics* endSquare = GetEndingSquare();
    mazeFinished = endSquare && CheckIfAnySquaresAreCurrent(GetAdjescentSquares(endSquare));
    return mazeFinished;
}

void CreateBoard::CalculateTypeOfWin() {
    if (availableKeys <= 0)
        NormalWin();
    else
        CheckCoinWin();
}

void CreateBoard::CheckCoinWin() {
    if (keysGrabbed == availableKeys)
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
    MistakeMade();
}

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
    ++failedAttempts;
    CheckNumberOfFailedAttempts();
}

void CreateBoard::CheckNumberOfFailedAttempts() {
    if (failedAttempts % 2 != 0) return;
    if (CheckTutorialLevel()) {
        if (helpMenu) helpMenu->HelpButtonCommand();
    } else {
        ShowHelpingHand();
    }
}

void CreateBoard::ShowHelpingHand() {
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

void CreateBoard::CheckIfTutorialLevelAndShowFadeXs() {
    const LevelManager& s = Selection();
    if (s.scroll != 0) return;
    bool tutorial = s.block == 1 || (s.block == 2 && s.level == 1) ||
                    (s.block == 4 && (s.level == 1 || s.level == 2));
    if (tutorial) ShowXsOnGameBoard(true);
}

void CreateBoard::GameWon() {
    CheckFirstTutorialStatus();
    CheckForSecretsWon();
    PlayWinSFX();
    touchEnabled = false;
    AddPuzzleCompletedPerSession();
    DisableEndSquareEffect();
    StartCoroutine(WinResultsDisplay());
}

void CreateBoard::CheckFirstTutorialStatus() {
    if (PlayerPrefs::GetInt("FirstTutorialComplete", 0) == 0) CheckTutorialProgress();
}

void CreateBoard::CheckTutorialProgress() {
    GameDataControl* gd = GameDataControl::gdControl;
    int won = 1;  // the win being processed is not recorded yet
    if (gd && !gd->all_level_results.empty())
        won += static_cast<int>(std::count(gd->all_level_results[0].begin(),
                                           gd->all_level_results[0].end(), 1));
    if (won > 9) {
        Debug::Log("Tutorial has been complete");
        PlayerPrefs::SetInt("FirstTutorialComplete", 1);
    }
}

void CreateBoard::CheckForSecretsWon() {}

void CreateBoard::PlayWinSFX() {
    PlayNamedSound("winSFX");
    SquareMechanics* endSquare = GetEndingSquare();
    if (confetti_small && endSquare)
        Instantiate(confetti_small, endSquare->transform().position(), {}, nullptr);
    if (confetti_big && confettiPosition)
        Instantiate(confetti_big, confettiPosition->transform().position(), {90, 0, 0},
                    &confettiPosition->transform());
}

void CreateBoard::DisableEndSquareEffect() {
    if (SquareMechanics* e = GetEndingSquare()) e->TurnOffEndEffect();
}

Routine CreateBoard::WinResultsDisplay() {
    HideButtonsAndMenus();
    ShowTreesOnGameBoard();
    co_await WaitForSeconds(2.5f);
    HideGameBoard();
    StartCoroutine(HoldThenFinishResults());
}

Routine CreateBoard::HoldThenFinishResults() {
    co_await WaitForSeconds(1.0f);
    ShowResultsPopUp();
    UpdatePlayerData();
}

void CreateBoard::AddPuzzleCompletedPerSession() {
    PlayerPrefs::SetInt("puzzlesCompletedThisSession",
                        PlayerPrefs::GetInt("puzzlesCompletedThisSession", 0) + 1);
}

void CreateBoard::RemovePuzzleCompletedPerSession() {
    int n = PlayerPrefs::GetInt("puzzlesCompletedThisSession", 0) - 1;
    PlayerPrefs::SetInt("puzzlesCompletedThisSession", std::max(0, n));
}

// ---- Hints ----

void CreateBoard::HintShowSomeXs() {
    Debug::Log("New Hint Initiated");
    std::vector<SquareMechanics*> bad, show;
    for (auto& h : activeGameBoard) {
        if (!h || !h->isBad) continue;
        bad.push_back(h.get());
        if (h->blueSquare) show.push_back(h.get());
    }
    auto logCounts = [&] {
        Debug::Log("Bad Squares: " + std::to_string(bad.size()));
        Debug::Log("Show Squares: " + std::to_string(show.size()));
    };
    logCounts();
    while (!bad.empty() && static_cast<float>(show.size()) / static_cast<float>(bad.size()) <
                               hintPercentageShown) {
        Debug::Log("Current Ammoutn of Shown Squares Lower then Hint Percentage");
        Debug::Log("Add Another Square");
        SquareMechanics* extra = RandomBadSquareNotInShown(bad, show);
        if (!extra) break;  // every forbidden square is shown: a share above 1 cannot be met
        show.push_back(extra);
    }
    logCounts();
    ShowXsInShowList(show);
}

SquareMechanics* CreateBoard::RandomBadSquareNotInShown(std::vector<SquareMechanics*>& bad,
                                                        const std::vector<SquareMechanics*>& show) {
    RandomizeList(bad);
    for (SquareMechanics* s : bad) {
        if (std::find(show.begin(), show.end(), s) != show.end()) continue;
        Debug::Log("Adding Random Square " + s->name());
        return s;
    }
    return nullptr;
}

void CreateBoard::RandomizeList(std::vector<SquareMechanics*>& bad) {
    Debug::Log("Randomizing BadSquares");
    const int n = static_cast<int>(bad.size());
    for (int k = 0; k < n; ++k) std::swap(bad[k], bad[Random::Range(0, n)]);
}

void CreateBoard::ShowXsInShowList(const std::vector<SquareMechanics*>& show) {
    Debug::Log("Hint Pressed Showing Some Xs");
    for (SquareMechanics* s : show) s->ShowXIfBad();
}

void CreateBoard::ShowXsOnGameBoard(bool tutorial) {
    if (showXs) return;
    showXs = true;
    for (auto& h : activeGameBoard) {
        if (!h) continue;
        if (tutorial) {
            showXs = false;
            h->ShowXIfBadFade();
        } else {
            h->ShowXIfBad();
        }
    }
}

void CreateBoard::ShowTreesOnGameBoard() {
    if (showTrees) return;
    showTrees = true;
    for (auto& h : activeGameBoard)
        if (h) h->ShowTreeIfBad();
}

// ---- Results hand-over ----

void CreateBoard::ShowResultsPopUp() {
    if (resultsPopUp) resultsPopUp->SetActive(true);
}

void CreateBoard::UpdatePlayerData() {
    GameDataControl* gd = GameDataControl::gdControl;
    const LevelManager& s = Selection();
    if (!gd || levelOverride) return;
    std::vector<int>* results = nullptr;
    if (s.scroll == 0 && s.block >= 1 && s.block <= static_cast<int>(gd->all_level_results.size()))
        results = &gd->all_level_results[s.block - 1];
    else if (s.scroll == 1 && s.block == 3)
        results = &gd->extra_level_block_1_results;
    int index = s.level - 1;
    if (s.scroll == 1 && (s.block == 1 || s.block == 2)) {
        results = &gd->daily_level_results;
        index = (s.block - 1) * 5 + s.level - 1;
    }
    if (!results || index < 0 || index >= static_cast<int>(results->size())) return;
    if ((*results)[index] == 1) return;
    (*results)[index] = 1;
    gd->AddPuzzleSolved();
    gd->SavePlayerData();
}

void CreateBoard::LoadNextScene() {
    LevelManager* lm = LevelManager::levelManager;
    if (!lm || LevelManager::IsLastLevelOfBlock(lm->scroll, lm->block, lm->level)) {
        SceneManager::LoadScene("Menu_Level");
        return;
    }
    lm->level += 1;
    SceneManager::LoadScene("Game");
}

void CreateBoard::AssignFunctionsToButtons() {
    if (nextButton) nextButton->onClick.AddListener([this] { LoadNextScene(); });
    if (secretCompletionBG)
        if (auto* b = secretCompletionBG->GetComponent<Button>())
            b->onClick.AddListener([this] { LoadNextScene(); });
}

void CreateBoard::AssignImagesToButtons() {
    Debug::Log("Result Screen Button Images Assigned");
    auto setPicture = [](Button* button, const Sprite& sprite) {
        if (!button) return;
        if (auto* image = button->GetComponent<UIImage>()) image->sprite = sprite;
    };
    setPicture(replayButton.get(), replayButton_replayLevel);
    const LevelManager& s = Selection();
    if (s.scroll != 0 && s.scroll != 1) return;
    setPicture(nextButton.get(), LevelManager::IsLastLevelOfBlock(s.scroll, s.block, s.level)
                                     ? nextButton_mainMenu
                                     : nextButton_nextLevel);
}
