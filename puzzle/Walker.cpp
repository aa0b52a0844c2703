// The automatic player's walks and the win percentage.
#include "puzzle/Walker.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "puzzle/Rules.h"

namespace puzzle {

namespace {

// Besides open ground and the end, a start square other than the walker's own is a road square
// the walker may cross; the start it leaves from is visited from the first step.
bool Walkable(Kind kind) {
    return IsOpenGround(kind) || kind == Kind::Start || kind == Kind::End;
}

// A number inside each slice, to work out its answers from.
constexpr uint64_t kInsideSlice[6] = {0,           0x40000000u, 0x55555556u,
                                      0x80000000u, 0xAAAAAAABu, 0xC0000000u};

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
// 32 bytes at a time where the processor can, the last chunk running on into the margin: a
// shorter, cheaper copy than a general one for the few hundred bytes a walk puts back.
__attribute__((target("avx2"))) void CopyWide(uint8_t* to, const uint8_t* from, int count) {
    for (int i = 0; i < count; i += 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), chunk);
    }
}
bool CanCopyWide() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#else
void CopyWide(uint8_t* to, const uint8_t* from, int count) {
    std::memcpy(to, from, count);
}
bool CanCopyWide() {
    return false;
}
#endif

}  // namespace

std::optional<WalkerBoard> WalkerBoard::Prepare(const Grid& grid) {
    return Prepare(grid, grid.Count(Kind::Key));
}

std::optional<WalkerBoard> WalkerBoard::Prepare(const Grid& grid, int requiredKeys) {
    const std::vector<int> starts = grid.FindAll(Kind::Start);
    WalkerSquares squares;
    squares.width = grid.width;
    squares.height = grid.height;
    const size_t size = grid.cells.size();
    squares.walkable.reserve(size);
    squares.forbidden.reserve(size);
    squares.key.reserve(size);
    squares.end.reserve(size);
    const std::vector<bool> isBad = ForbiddenSquares(grid);
    for (size_t i = 0; i < size; ++i) {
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
    if (from.width <= 0 || from.height <= 0 || from.width >= 0xFFFF || from.height >= 0xFFFF) {
        return std::nullopt;
    }
    const int n = from.width * from.height;
    const auto sized = [n](const std::vector<uint8_t>& v) {
        return static_cast<int>(v.size()) == n;
    };
    if (n >= 0xFFFF || !sized(from.walkable) || !sized(from.forbidden) || !sized(from.key) ||
        !sized(from.end)) {
        return std::nullopt;
    }
    if (from.start < 0 || from.start >= n ||
        std::find(from.end.begin(), from.end.end(), 1) == from.end.end()) {
        return std::nullopt;
    }
    const int h = from.height;
    // Neighbours by index, in the order above, below, left, right; -1 for none.
    const auto neighbour = [n, h](int i, int d) {
        switch (d) {
            case 0:
                return i % h + 1 < h ? i + 1 : -1;
            case 1:
                return i % h >= 1 ? i - 1 : -1;
            case 2:
                return i >= h ? i - h : -1;
            default:
                return i + h < n ? i + h : -1;
        }
    };
    const auto enterable = [&from](int i) {
        return i >= 0 && from.walkable[i] && !from.forbidden[i];
    };

    WalkerBoard board;
    board.height_ = h;
    board.requiredKeys_ = from.requiredKeys;
    // A visit writes a column to either side of its square, the stand-in visit sits a column
    // past the board, and the wide copy of a span may run up to 31 bytes past its end: margins
    // of zeros take those writes.
    const int margin = std::max(2 * h + 2, 32);
    const int region = margin + n + margin;
    board.fixedOffset_ = region;
    board.startOffset_ = margin + from.start;
    board.standInOffset_ = margin + n + h + 1;
    board.moves_.assign(2 * static_cast<size_t>(region), 0);
    uint8_t* fixed = board.moves_.data() + region + margin;
    for (int i = 0; i < n; ++i) {
        unsigned bits = 0;
        for (int d = 0; d < 4; ++d) {
            const int next = neighbour(i, d);
            if (enterable(next)) bits |= from.end[next] ? kNearEnd : 1u << d;
        }
        // With no keys asked for, keys are not counted, so holding some never spoils a win.
        if (from.key[i] && from.requiredKeys != 0) bits |= kKey;
        fixed[i] = static_cast<uint8_t>(bits);
    }
    std::memcpy(board.moves_.data(), board.moves_.data() + region, static_cast<size_t>(region));
    // The walker stands on the start without having entered it, so a key there is not counted.
    board.startKey_ = (fixed[from.start] & kKey) ? 1 : 0;

    // A walk only ever reads the squares it can reach, so putting back their span is enough.
    std::vector<int> reached{from.start};
    std::vector<uint8_t> seen(static_cast<size_t>(n), 0);
    seen[from.start] = 1;
    int low = from.start;
    int high = from.start;
    for (size_t at = 0; at < reached.size(); ++at) {
        for (int d = 0; d < 4; ++d) {
            const int next = neighbour(reached[at], d);
            if (!enterable(next) || from.end[next] || seen[next]) continue;
            seen[next] = 1;
            reached.push_back(next);
            low = std::min(low, next);
            high = std::max(high, next);
        }
    }
    board.reopenOffset_ = margin + low;
    board.reopenBytes_ = high - low + 1;
    board.wideCopy_ = CanCopyWide();

    const intptr_t steps[4] = {1, -1, -h, h};  // above, below, left, right
    for (int slice = 0; slice < 6; ++slice) {
        for (unsigned open = 1; open <= kAllMoves; ++open) {
            const uint64_t count = static_cast<uint64_t>(std::popcount(open));
            int k = static_cast<int>((kInsideSlice[slice] * count) >> 32);
            for (int d = 0; d < 4; ++d) {
                if ((open & (1u << d)) && k-- == 0) {
                    board.choices_[slice * 16 + open] = steps[d];
                    // The way back: above <-> below, left <-> right.
                    board.choices_[kChoices + slice * 16 + open] = kAllMoves & ~(1u << (d ^ 1));
                }
            }
        }
    }
    return board;
}

void WalkerBoard::ReopenReach() {
    uint8_t* const span = moves_.data() + reopenOffset_;
    if (wideCopy_) {
        CopyWide(span, span + fixedOffset_, reopenBytes_);
    } else {
        std::memcpy(span, span + fixedOffset_, static_cast<size_t>(reopenBytes_));
    }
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
