// The automatic player: random walks that measure how easily a blind player stumbles on a
// solution of a board, and the board's win percentage.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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

    // One walk; true when it is won. Defined below, inline, so that a caller's loop of walks
    // pays no call and keeps the generator in registers.
    bool Walk(Rng& rng);

    // Moves made by the last walk.
    int LastSteps() const { return lastSteps_; }
    int RequiredKeys() const { return requiredKeys_; }

private:
    // A square's byte: its open moves in the low four bits, one per direction in the order
    // above, below, left, right, and two bits no visit clears.
    static constexpr unsigned kAbove = 1u << 0;
    static constexpr unsigned kBelow = 1u << 1;
    static constexpr unsigned kLeft = 1u << 2;
    static constexpr unsigned kRight = 1u << 3;
    static constexpr unsigned kAllMoves = kAbove | kBelow | kLeft | kRight;
    static constexpr unsigned kNearEnd = 1u << 4;  // an end square is a neighbour it may use
    static constexpr unsigned kKey = 1u << 5;      // entering this square adds a key
    // Rows of 16 entries, one row per slice of a step's draw, one entry per set of open moves.
    static constexpr int kChoices = 6 * 16;

    // A step's draw, rng.Range(0, count) for count 1 to 4, is floor(r * count / 2^32) of the
    // next 32-bit number r, and those four answers together depend only on which of six slices
    // of the 32-bit range r falls in (cut at a quarter, a third, a half, two thirds and three
    // quarters): floor(4r / 2^32) + floor(3r / 2^32) numbers them 0 to 5. The slice is worked
    // out from r alone, beside the walk, and picks the row of choices.
    static unsigned Slice(uint32_t r) {
        return (r >> 30) + static_cast<unsigned>((static_cast<uint64_t>(r) * 3) >> 32);
    }

    // The square's visit closes the move into it in each of its neighbours. Neighbours are
    // found by index as on the board; past the end of a column the index lands on a square that
    // has no move in that direction, or in a margin, so the write changes nothing there.
    static void Visit(uint8_t* square, ptrdiff_t height) {
        square[1] &= static_cast<uint8_t>(~kBelow);
        square[-1] &= static_cast<uint8_t>(~kAbove);
        square[-height] &= static_cast<uint8_t>(~kRight);
        square[height] &= static_cast<uint8_t>(~kLeft);
    }

    WalkerBoard() = default;
    // Puts back the moves of every square the walk can reach, after a longer walk.
    void ReopenReach();

    // Two copies of the board's moves, the walk's and then the fixed one, each square one byte
    // in board order between margins of zero bytes. A walk closes a square's bit in its
    // neighbours as it visits the square, so a step reads one byte to know its choices.
    std::vector<uint8_t> moves_;
    // By slice and open moves: the step in board order to the chosen square, then (from
    // kChoices on) the moves of that square the walk may take next, all but the way back.
    std::array<intptr_t, 2 * kChoices> choices_{};
    int fixedOffset_ = 0;    // from a square's byte to its fixed byte
    int startOffset_ = 0;    // the start's byte in moves_
    int standInOffset_ = 0;  // a square in the margin whose visit opens every walk
    int reopenOffset_ = 0;   // the span of bytes of the squares a walk can reach
    int reopenBytes_ = 0;
    bool wideCopy_ = false;  // the span is put back 32 bytes at a time
    int height_ = 0;
    int requiredKeys_ = 0;
    int startKey_ = 0;
    int lastSteps_ = 0;
};

inline bool WalkerBoard::Walk(Rng& rng) {
    // Locals the byte stores below cannot alias, so the generator's state stays in registers
    // instead of going through memory at every step.
    Rng local = rng;
    uint8_t* const moves = moves_.data();
    const intptr_t* const choices = choices_.data();
    const ptrdiff_t h = height_;
    uint8_t* current = moves + startOffset_;
    // A square's visit is written into its neighbours one step late, after the walker has read
    // the byte of the square it moves to: written first, that read would wait for the write at
    // every step. The one move the late write would have closed, back to the square just left,
    // is left out by hand (keep). The first step's late visit is a stand-in in the margin.
    uint8_t* previous = moves + standInOffset_;
    uint8_t* beforePrevious = previous;
    unsigned keep = kAllMoves;
    // The bits of a square's byte that call for a closer look: a key, and the end nearby once
    // every key is in hand. Most steps need neither.
    int missing = requiredKeys_ + startKey_;
    unsigned attention = kKey | (missing == 0 ? kNearEnd : 0);
    int steps = 0;
    bool won = false;
    while (true) {
        const unsigned square = *current;
        if (square & attention) [[unlikely]] {
            if (square & kKey) {
                --missing;
                attention = kKey | (missing == 0 ? kNearEnd : 0);
            }
            if (square & attention & kNearEnd) {
                won = true;
                break;
            }
        }
        const unsigned open = square & keep;
        Visit(previous, h);
        if (open == 0) break;
        ++steps;
        // The draw rng.Range(0, count) makes; it draws again only for three choices and r = 0
        // (Lemire's rejection), once in four billion steps.
        uint32_t r = local.Next();
        if (r == 0) [[unlikely]] {
            if (std::popcount(open) == 3) {
                while (r == 0) r = local.Next();
            }
        }
        const intptr_t* row = choices + Slice(r) * 16;
        beforePrevious = previous;
        previous = current;
        current += row[open];
        keep = static_cast<unsigned>(row[kChoices + open]);
    }
    // Put back what the walk closed. A walk of three steps or fewer visited the start and at
    // most the two squares it left last; their neighbours are put back one by one (the
    // stand-in's for steps it never made), the rest of the board is untouched. The start's own
    // visit is never undone: no walk moves into its own start, which it leaves first.
    if (steps <= 3) {
        const ptrdiff_t fixed = fixedOffset_;
        for (uint8_t* visited : {beforePrevious, previous}) {
            std::memcpy(visited - 1, visited - 1 + fixed, 4);  // below, itself and above
            visited[-h] = visited[fixed - h];
            visited[h] = visited[fixed + h];
        }
    } else {
        ReopenReach();
    }
    rng = local;
    lastSteps_ = steps;
    return won;
}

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
