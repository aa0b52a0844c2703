// The automatic player: random walks that measure how easily a blind player stumbles on a
// solution of a board, and the board's win percentage.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Rng.h"

namespace puzzle {

// A walk starts on the start square and, at every step, looks at the neighbours above, below,
// left and right that it may enter: open ground (roads included) or an end square, never a
// forbidden square and never one it has visited. If an end square is among them and every key
// is collected, the walk wins without entering it; if keys are missing the end is dropped from
// the choices. With no choice left the walk loses; otherwise it moves to one choice drawn
// uniformly (rng.Range over the choices in that order) and collects the key it lands on.
//
// "Every key" means every key square on the board: a walk that wins while a key is left would
// score a board that the game then judges as a forgotten key.
//
// Everything a walk needs is laid out once by Prepare; a walk itself allocates nothing.
class WalkerBoard {
public:
    // Empty when the board has no start or no end: such a board is not tested. With several
    // start squares the last in board order is the start; any end square ends the walk.
    static std::optional<WalkerBoard> Prepare(const Grid& grid);

    bool Walk(Rng& rng);

    // Moves made by the last walk.
    int LastSteps() const { return lastSteps_; }
    int RequiredKeys() const { return requiredKeys_; }

private:
    struct Square {
        int32_t next[4];  // squares the walker may ever enter from here, in board order
        uint8_t nextCount;
        bool isEnd;
        bool isKey;
    };

    WalkerBoard() = default;

    std::vector<Square> squares_;
    // A square is visited in the current walk when its stamp equals stamp_, so starting a walk
    // is one increment instead of clearing the board.
    std::vector<uint32_t> visitedStamp_;
    uint32_t stamp_ = 0;
    int start_ = 0;
    int requiredKeys_ = 0;
    int lastSteps_ = 0;
};

struct WinRateResult {
    int attempts = 0;
    int wins = 0;
    int losses = 0;
    double winPercentage = 0;  // wins / attempts * 100; 0 when attempts < 1
};

// Empty when the board has no start or no end, as Prepare.
std::optional<WinRateResult> WinRate(const Grid& grid, int attempts, Rng& rng);

}  // namespace puzzle
