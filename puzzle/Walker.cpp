// The automatic player's walks and the win percentage.
#include "puzzle/Walker.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "puzzle/Rules.h"

namespace puzzle {

namespace {

// Besides open ground and the end, a start square other than the walker's own is a road square
// the walker may cross; the start it leaves from is visited from the first step.
bool Walkable(Kind kind) {
    return IsOpenGround(kind) || kind == Kind::Start || kind == Kind::End;
}

// A step's draw, rng.Range(0, count) for count 1 to 4, is floor(r * count / 2^32) of the next
// 32-bit number r, and those four answers together depend only on which of six slices of the
// 32-bit range r falls in (cut at a quarter, a third, a half, two thirds and three quarters).
// So the slice is worked out from r alone, alongside the walk, and picks a 32-bit word that
// holds the direction to take (2 bits) for each of the 16 sets of open moves: the walk's own
// chain of work per step is one load and a few shifts.
constexpr uint32_t kSliceCuts[5] = {0x40000000u, 0x55555556u, 0x80000000u, 0xAAAAAAABu,
                                    0xC0000000u};

inline int Slice(uint32_t r) {
    return (r >= kSliceCuts[0]) + (r >= kSliceCuts[1]) + (r >= kSliceCuts[2]) +
           (r >= kSliceCuts[3]) + (r >= kSliceCuts[4]);
}

struct DirectionTable {
    uint32_t directions[6];  // by slice; bits 2m, 2m+1: the direction for open moves m
};

constexpr DirectionTable MakeDirections() {
    // A number inside each slice, to compute its answers from.
    constexpr uint64_t kInside[6] = {0,           0x40000000u, 0x55555556u,
                                     0x80000000u, 0xAAAAAAABu, 0xC0000000u};
    DirectionTable t{};
    for (int slice = 0; slice < 6; ++slice) {
        for (int open = 1; open < 16; ++open) {
            const int count = std::popcount(static_cast<unsigned>(open));
            int k = static_cast<int>((kInside[slice] * count) >> 32);
            for (int d = 0; d < 4; ++d) {
                if ((open & (1 << d)) && k-- == 0) {
                    t.directions[slice] |= static_cast<uint32_t>(d) << (2 * open);
                }
            }
        }
    }
    return t;
}
constexpr DirectionTable kDirections = MakeDirections();

}  // namespace

std::optional<WalkerBoard> WalkerBoard::Prepare(const Grid& grid) {
    return Prepare(grid, grid.Count(Kind::Key));
}

std::optional<WalkerBoard> WalkerBoard::Prepare(const Grid& grid, int requiredKeys) {
    const std::vector<int> starts = grid.FindAll(Kind::Start);
    WalkerSquares squares;
    squares.width = grid.width;
    squares.height = grid.height;
    const std::vector<bool> isBad = ForbiddenSquares(grid);
    for (int i = 0; i < grid.Size(); ++i) {
        const Kind kind = grid.cells[i];
        squares.walkable.push_back(Walkable(kind));
        squares.forbidden.push_back(isBad[i]);
        squares.key.push_back(kind == Kind::Key);
        squares.end.push_back(kind == Kind::End);
    }
    squares.start = starts.empty() ? -1 : starts.back();
    squares.requiredKeys = requiredKeys;
    return Prepare(squares);
}

std::optional<WalkerBoard> WalkerBoard::Prepare(const WalkerSquares& from) {
    const int n = from.width * from.height;
    const auto sized = [n](const std::vector<uint8_t>& v) {
        return static_cast<int>(v.size()) == n;
    };
    if (from.width <= 0 || from.height <= 0 || n >= 0xFFFF || !sized(from.walkable) ||
        !sized(from.forbidden) || !sized(from.key) || !sized(from.end)) {
        return std::nullopt;
    }
    if (from.start < 0 || from.start >= n ||
        std::find(from.end.begin(), from.end.end(), 1) == from.end.end()) {
        return std::nullopt;
    }
    const Grid geometry = Grid::Filled(from.width, from.height, Kind::Open);
    WalkerBoard board;
    const uint64_t spare = static_cast<uint64_t>(n);
    board.start_ = from.start;
    board.height_ = from.height;
    board.requiredKeys_ = from.requiredKeys;
    board.squares_.assign(static_cast<size_t>(n) + 1, Square{0, 0, 0});
    board.fixedMoves_.assign(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i <= n; ++i) {
        Square& square = board.squares_[i];
        uint8_t moves = 0;
        for (int d = 0; d < 4; ++d) {
            const std::optional<int> neighbour = i < n ? geometry.Adjacent(i)[d] : std::nullopt;
            uint64_t target = spare;
            if (neighbour && from.walkable[*neighbour] && !from.forbidden[*neighbour]) {
                if (from.end[*neighbour]) {
                    square.nearEnd = 1;
                } else {
                    target = static_cast<uint64_t>(*neighbour);
                    moves |= static_cast<uint8_t>(1 << d);
                }
            }
            square.neighbours |= target << (16 * d);
        }
        // With no keys asked for, keys are not counted, so holding some never spoils a win.
        square.key = i < n && from.key[i] && from.requiredKeys != 0;
        board.fixedMoves_[i] = moves;
    }
    board.moves_ = board.fixedMoves_;
    return board;
}

namespace {

// The square can no longer be entered: each neighbour loses its move back to it. A missing
// neighbour is the spare slot, whose moves are never read.
inline void Visit(uint8_t* moves, uint64_t neighbours) {
    moves[neighbours & 0xFFFF] &= static_cast<uint8_t>(~(1u << 1));
    moves[(neighbours >> 16) & 0xFFFF] &= static_cast<uint8_t>(~(1u << 0));
    moves[(neighbours >> 32) & 0xFFFF] &= static_cast<uint8_t>(~(1u << 3));
    moves[neighbours >> 48] &= static_cast<uint8_t>(~(1u << 2));
}

}  // namespace

bool WalkerBoard::Walk(Rng& rng) {
    // Locals the byte stores below cannot alias, so the generator's state and the tables stay
    // in registers instead of going through memory at every step.
    Rng local = rng;
    uint8_t* moves = moves_.data();
    const Square* squares = squares_.data();
    const int required = requiredKeys_;
    const int spare = static_cast<int>(squares_.size()) - 1;
    // Index steps by direction: above, below, left, right.
    const int step[4] = {1, -1, -height_, height_};
    std::memcpy(moves, fixedMoves_.data(), moves_.size());
    int current = start_;
    // A square's visit is written into its neighbours one step late, after the next square's
    // moves are read: read right after the write, they would wait for it at every step. The
    // one move that late write would close, back to the square just left, is closed by hand;
    // no other square it touches is next, since a square two steps on is never next to it.
    int previous = spare;
    unsigned back = 0;
    int keys = 0;
    int steps = 0;
    bool won = false;
    while (true) {
        const Square& square = squares[current];
        if (square.nearEnd && keys == required) {
            won = true;
            break;
        }
        const unsigned open = moves[current] & ~back;
        Visit(moves, squares[previous].neighbours);
        if (open == 0) break;
        // The draw rng.Range(0, count) makes; it draws again only for three choices and r = 0
        // (Lemire's rejection), once in four billion steps.
        uint32_t r = local.Next();
        if (r == 0 && std::popcount(open) == 3) {
            while (r == 0) r = local.Next();
        }
        const unsigned direction = (kDirections.directions[Slice(r)] >> (2 * open)) & 3;
        previous = current;
        current += step[direction];
        back = 1u << (direction ^ 1);  // above <-> below, left <-> right
        keys += squares[current].key;
        ++steps;
    }
    rng = local;
    lastSteps_ = steps;
    return won;
}

std::optional<WinRateResult> WinRate(const WalkerBoard& prepared, int attempts, Rng& rng) {
    WalkerBoard board = prepared;
    WinRateResult result;
    result.attempts = attempts;
    for (int i = 0; i < attempts; ++i) {
        if (board.Walk(rng)) {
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

std::optional<WinRateResult> WinRate(const Grid& grid, int attempts, Rng& rng) {
    std::optional<WalkerBoard> board = WalkerBoard::Prepare(grid);
    if (!board) return std::nullopt;
    return WinRate(*board, attempts, rng);
}

}  // namespace puzzle
