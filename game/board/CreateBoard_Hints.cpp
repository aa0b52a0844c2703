// Hints on the forbidden squares: crosses on part of them, crosses on all of them, and trees at
// the win.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/board/CreateBoard.h"
#include "game/board/SquareMechanics.h"

using namespace engine;

// Forbidden squares that are also blue are shown first. Random ones then join until the shown
// share reaches hintPercentageShown. With 10 forbidden squares, 2 of them blue, and a share of
// 0.5, three are added: 5 / 10 is no longer below 0.5, so the loop ends.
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
    // The empty test comes first because it guards the division: a board without forbidden squares
    // shows nothing.
    while (!bad.empty() &&
           static_cast<float>(show.size()) / static_cast<float>(bad.size()) < hintPercentageShown) {
        Debug::Log("Current Ammoutn of Shown Squares Lower then Hint Percentage");
        Debug::Log("Add Another Square");
        SquareMechanics* extra = RandomBadSquareNotInShown(bad, show);
        if (!extra) break;  // every forbidden square is shown: a share above 1 cannot be met
        show.push_back(extra);
    }
    logCounts();
    ShowXsInShowList(show);
}

// Reorders the caller's list on each call, then takes the first square not yet shown. Null means
// that every square in the list is shown already.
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
    // Swapping in place keeps the same squares in the list, so the share worked out by the
    // caller's loop is unaffected.
    for (int k = 0; k < n; ++k) std::swap(bad[k], bad[Random::Range(0, n)]);
}

void CreateBoard::ShowXsInShowList(const std::vector<SquareMechanics*>& show) {
    Debug::Log("Hint Pressed Showing Some Xs");
    for (SquareMechanics* s : show) s->ShowXIfBad();
}

void CreateBoard::ShowXsOnGameBoard(bool tutorial) {
    // The normal crosses are shown once per board. The tutorial path clears the flag again, so its
    // fading crosses can return after the next mistake and do not block the lasting ones. Once the
    // lasting ones are up, later tutorial calls end here.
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
    // The flag makes repeated calls harmless: each forbidden square is asked for its tree once.
    if (showTrees) return;
    showTrees = true;
    for (auto& h : activeGameBoard)
        if (h) h->ShowTreeIfBad();
}
