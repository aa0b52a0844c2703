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
// left and right that it may enter: open ground (roads included), a start other than its own,
// or an end square, never a forbidden square and never one it has visited. If an end square is
// among them and every key is collected, the walk wins without entering it; if keys are missing
// the end is dropped from the choices. With no choice left the walk loses; otherwise it moves
// to one choice drawn uniformly (rng.Range over the choices in that order) and collects the key
// it lands on.
//
// "Every key" means, by default, every key square on the board: a walk that wins while a key is
// left would score a board that the game then judges as a forgotten key. The designer counts
// keys its own way (requiredKeys): a walk wins with exactly that many, and with 0 as soon as the
// end is near, however many it holds.
//
// Everything a walk needs is laid out once by Prepare; a walk itself allocates nothing.

// A board as the walker sees it, for callers that keep squares their own way (the designer's
// flags): per square, in board order (x * height + y).
struct WalkerSquares {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> walkable;  // may ever be entered: open ground, road, start or end
    std::vector<uint8_t> forbidden;
    std::vector<uint8_t> key;
    std::vector<uint8_t> end;
    int start = -1;  // -1: no start
    int requiredKeys = 0;
};

class WalkerBoard {
public:
    // Empty when the board has no start or no end: such a board is not tested. With several
    // start squares the last in board order is the start; any end square ends the walk.
    static std::optional<WalkerBoard> Prepare(const Grid& grid);
    static std::optional<WalkerBoard> Prepare(const Grid& grid, int requiredKeys);
    // Empty without a start or an end square, or when the sizes do not agree.
    static std::optional<WalkerBoard> Prepare(const WalkerSquares& board);

    bool Walk(Rng& rng);

    // Moves made by the last walk.
    int LastSteps() const { return lastSteps_; }
    int RequiredKeys() const { return requiredKeys_; }

private:
    // A square's four neighbours as 16-bit indexes, above in the lowest bits, then below, left
    // and right; a missing or unusable one points at the spare slot past the board, whose moves
    // nobody reads.
    struct Square {
        uint64_t neighbours;
        uint8_t nearEnd;  // an end square is a neighbour the walker may use
        uint8_t key;      // entering this square adds a key
    };

    WalkerBoard() = default;

    std::vector<Square> squares_;
    // The moves still open from each square, one bit per direction in the order above, below,
    // left, right. A walk starts from a copy of the fixed moves and closes a square's bit in
    // its neighbours as it visits the square, so a step reads one byte to know its choices.
    std::vector<uint8_t> fixedMoves_;
    std::vector<uint8_t> moves_;
    int start_ = 0;
    int height_ = 0;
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
std::optional<WinRateResult> WinRate(const WalkerBoard& board, int attempts, Rng& rng);

}  // namespace puzzle
