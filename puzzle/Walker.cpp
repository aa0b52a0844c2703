// The automatic player's walks and the win percentage.
#include "puzzle/Walker.h"

#include <algorithm>

#include "puzzle/Rules.h"

namespace puzzle {

namespace {

// Besides open ground and the end, a start square other than the walker's own is a road square
// the walker may cross; the start it leaves from is visited from the first step.
bool Walkable(Kind kind) {
    return IsOpenGround(kind) || kind == Kind::Start || kind == Kind::End;
}

}  // namespace

std::optional<WalkerBoard> WalkerBoard::Prepare(const Grid& grid) {
    const std::vector<int> starts = grid.FindAll(Kind::Start);
    if (starts.empty() || grid.Count(Kind::End) == 0) return std::nullopt;

    WalkerBoard board;
    board.start_ = starts.back();
    board.requiredKeys_ = grid.Count(Kind::Key);
    const std::vector<bool> isBad = ForbiddenSquares(grid);
    board.squares_.resize(static_cast<size_t>(grid.Size()));
    for (int i = 0; i < grid.Size(); ++i) {
        Square& square = board.squares_[i];
        square.nextCount = 0;
        square.isEnd = grid.cells[i] == Kind::End;
        square.isKey = grid.cells[i] == Kind::Key;
        for (std::optional<int> neighbour : grid.Adjacent(i)) {
            if (neighbour && Walkable(grid.cells[*neighbour]) && !isBad[*neighbour]) {
                square.next[square.nextCount++] = *neighbour;
            }
        }
    }
    board.visitedStamp_.assign(board.squares_.size(), 0);
    return board;
}

bool WalkerBoard::Walk(Rng& rng) {
    if (++stamp_ == 0) {
        std::fill(visitedStamp_.begin(), visitedStamp_.end(), 0);
        stamp_ = 1;
    }
    int current = start_;
    int keys = 0;
    int steps = 0;
    int32_t choices[4];
    bool won = false;
    while (true) {
        visitedStamp_[current] = stamp_;
        const Square& square = squares_[current];
        int count = 0;
        bool endNear = false;
        for (int k = 0; k < square.nextCount; ++k) {
            const int32_t next = square.next[k];
            if (squares_[next].isEnd) {
                endNear = true;
            } else if (visitedStamp_[next] != stamp_) {
                choices[count++] = next;
            }
        }
        if (endNear && keys == requiredKeys_) {
            won = true;
            break;
        }
        if (count == 0) break;
        current = choices[rng.Range(0, count)];
        if (squares_[current].isKey) ++keys;
        ++steps;
    }
    lastSteps_ = steps;
    return won;
}

std::optional<WinRateResult> WinRate(const Grid& grid, int attempts, Rng& rng) {
    std::optional<WalkerBoard> board = WalkerBoard::Prepare(grid);
    if (!board) return std::nullopt;
    WinRateResult result;
    result.attempts = attempts;
    for (int i = 0; i < attempts; ++i) {
        if (board->Walk(rng)) {
            ++result.wins;
        } else {
            ++result.losses;
        }
    }
    // Multiplying first keeps whole percentages exact, so a board at exactly the target
    // percentage compares equal to it.
    if (attempts > 0) result.winPercentage = 100.0 * result.wins / attempts;
    return result;
}

}  // namespace puzzle
