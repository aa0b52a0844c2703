// Laying out, measuring and checking the levels of the shipped packs.
#include "puzzle/PackBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "puzzle/Rules.h"
#include "puzzle/Solver.h"
#include "puzzle/Walker.h"

namespace puzzle {

namespace {

// ---------------------------------------------------------------------------------------------
// The layout of the packs

struct BlockRow {
    int width, height;
    std::vector<Kind> kinds;  // rule kinds, and Key when the block's levels have keys
};

// The campaign block table: size label width x height, and the objective icons.
const std::vector<BlockRow>& BlockTable() {
    using K = Kind;
    // Row b - 1 describes block b, and PackLayout reads 21 rows, so adding or removing a row means
    // changing its loop too. The table is built once, on the first call.
    static const std::vector<BlockRow> table = {
        {5, 7, {K::Red, K::Green}},
        {5, 7, {K::Red, K::Green}},
        {6, 8, {K::Red, K::Green, K::Key}},
        {6, 8, {K::Red, K::Water}},
        {7, 10, {K::Red, K::Green, K::Water}},
        {7, 10, {K::Red, K::Green, K::Water, K::Key}},
        {8, 11, {K::Green, K::Water}},
        {8, 11, {K::Red, K::Green, K::Key}},
        {8, 11, {K::Red, K::Green, K::Water, K::Key}},
        {9, 12, {K::Red, K::Green}},
        {9, 12, {K::Red, K::Green, K::Water}},
        {9, 12, {K::Red, K::Green, K::Water, K::Key}},
        {10, 14, {K::Red, K::Green, K::Water}},
        {10, 14, {K::Red, K::Green, K::Key}},
        {10, 14, {K::Red, K::Green, K::Water, K::Key}},
        {11, 15, {K::Water, K::Key}},
        {11, 15, {K::Red, K::Green, K::Water}},
        {11, 15, {K::Red, K::Green, K::Water, K::Key}},
        {12, 17, {K::Red, K::Green, K::Key}},
        {12, 17, {K::Red, K::Green, K::Water, K::Key}},
        {14, 20, {K::Red, K::Green, K::Water, K::Key}},
    };
    return table;
}

std::string TwoDigits(int n) {
    // 7 becomes "07" and 12 stays "12", so file names sort in level order.
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string FourDigits(int n) {
    std::string s = std::to_string(n);
    // 42 becomes "0042". The min keeps the unsigned subtraction from wrapping when the number has
    // more than four digits.
    return std::string(4 - std::min<size_t>(4, s.size()), '0') + s;
}

bool Has(const std::vector<Kind>& kinds, Kind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

void SplitKinds(const std::vector<Kind>& all, LevelSpec& plan) {
    // Clearing first lets a plan be split twice, as the tutorial levels are. Key goes into
    // required but not into ruleKinds, because LayOutBoard puts keys on the road and rule squares
    // off it.
    plan.ruleKinds.clear();
    for (Kind k : all) {
        if (k != Kind::Key) plan.ruleKinds.push_back(k);
    }
    plan.required = all;
}

// The campaign's detours: every level of block b makes the road take CampaignDetour(b) or two
// more extra steps (odd levels the first, even ones the second), so each block's median is
// one more than its base and grows with it, from 2 on block 2's small boards to 10 on the
// largest ones. (A detour is always even: every road from start to end has the same parity.)
int CampaignDetour(int block) {
    return 2 + 2 * ((block - 2) * 4 / 19);
}

// The difficulty bands (LevelMeasures::difficulty), per campaign block and pack: what the
// generator aims at, what check holds each level to, and what content/levels/README.md lists.
// A campaign block's band is centred on 3 + b, one more per block.
DifficultyBand CampaignDifficulty(int block) {
    if (block == 1) return DifficultyBand{0, 1000};
    return DifficultyBand{1 + block, 6 + block};
}
constexpr DifficultyBand kDailyEasyDifficulty{3, 9};
constexpr DifficultyBand kDailyHardDifficulty{10, 30};
constexpr DifficultyBand kExtraDifficulty{7, 16};

int CampaignMaxKeys(int block) {
    // Blocks 1 to 7 allow one key, 8 to 14 two, and 15 onwards three. PackLayout asks only for
    // levels whose required kinds include Key.
    return block < 8 ? 1 : block < 15 ? 2 : 3;
}

}  // namespace

std::vector<LevelSpec> PackLayout() {
    std::vector<LevelSpec> layout;
    const std::vector<BlockRow>& table = BlockTable();
    for (int b = 1; b <= 21; ++b) {
        const BlockRow& row = table[b - 1];
        const int levels = b <= 4 ? 10 : 20;
        // Blocks 2-21 hide secrets 1-4 in four different levels; block 2 shows its first
        // secret at once, in level 1. The levels are spread over the block.
        std::vector<int> secretLevels;
        if (b >= 2) {
            secretLevels =
                levels == 10 ? std::vector<int>{1, 4, 7, 9} : std::vector<int>{3, 8, 13, 18};
            if (b % 2 == 1 && levels == 20) secretLevels = {2, 6, 12, 17};
        }
        for (int l = 1; l <= levels; ++l) {
            LevelSpec plan;
            plan.pack = "campaign";
            plan.file = "campaign/block_" + TwoDigits(b) + "/level_" + TwoDigits(l) + ".png";
            plan.block = b;
            plan.level = l;
            plan.width = row.width;
            plan.height = row.height;
            SplitKinds(row.kinds, plan);
            if (b == 1) {
                // The tutorial: a first road with no rules, then red alone, then red and green.
                if (l == 1) SplitKinds({}, plan);
                if (l >= 2 && l <= 6) SplitKinds({Kind::Red}, plan);
            }
            if (Has(plan.required, Kind::Key)) {
                plan.minKeys = 1;
                plan.maxKeys = CampaignMaxKeys(b);
            }
            plan.keyOrder = b >= 8 && plan.maxKeys >= 2;
            plan.difficulty = CampaignDifficulty(b);
            if (b == 1) {
                // Each tutorial level after the first fails a player who ignores its newest
                // rule; the debuts of keys and water do the same.
                plan.teaches = l == 1 ? Kind::Open : l <= 6 ? Kind::Red : Kind::Green;
                plan.maxShortestRoads = l == 1 ? 1000 : 3;
                plan.tuning = Tuning{2, 0.5, l == 1 ? 1000 : 2, 0.9};
            } else {
                plan.minDetour = plan.maxDetour = CampaignDetour(b) + (l % 2 == 0 ? 2 : 0);
                plan.maxShortestRoads = 3;
                plan.tuning = Tuning{plan.minDetour, 0.3 + 0.3 * (b - 2) / 19.0, 1, 0.7};
            }
            if (b == 3 && l == 1) plan.teaches = Kind::Key;
            if (b == 4 && l == 1) plan.teaches = Kind::Water;
            for (size_t k = 0; k < secretLevels.size(); ++k) {
                if (secretLevels[k] == l) plan.secret = static_cast<int>(k) + 1;
            }
            layout.push_back(std::move(plan));
        }
    }
    // Daily easy: the first campaign sizes, no keys, generous roads.
    for (int i = 0; i < 530; ++i) {
        LevelSpec plan;
        plan.pack = "daily_easy";
        plan.file = "daily_easy/" + FourDigits(i) + ".png";
        plan.level = i + 1;
        plan.width = i % 2 == 0 ? 5 : 6;
        plan.height = i % 2 == 0 ? 7 : 8;
        SplitKinds(i % 3 == 0 ? std::vector<Kind>{Kind::Red, Kind::Green, Kind::Water}
                              : std::vector<Kind>{Kind::Red, Kind::Green},
                   plan);
        // Easy: short roads, a small detour, a road or three.
        plan.maxDetour = 2;
        plan.maxShortestRoads = 3;
        plan.difficulty = kDailyEasyDifficulty;
        plan.tuning = Tuning{2, 0.4, 2, 0.5};
        layout.push_back(std::move(plan));
    }
    // Daily hard: late-campaign sizes with every kind and two or three keys.
    for (int i = 0; i < 872; ++i) {
        LevelSpec plan;
        plan.pack = "daily_hard";
        plan.file = "daily_hard/" + FourDigits(i) + ".png";
        plan.level = i + 1;
        static const int sizes[3][2] = {{9, 12}, {10, 14}, {11, 15}};
        plan.width = sizes[i % 3][0];
        plan.height = sizes[i % 3][1];
        SplitKinds({Kind::Red, Kind::Green, Kind::Water, Kind::Key}, plan);
        plan.minKeys = 2;
        plan.maxKeys = 3;
        plan.minDetour = 2;
        plan.maxShortestRoads = 3;
        plan.difficulty = kDailyHardDifficulty;
        plan.tuning = Tuning{8, 0.5, 1, 0.7};
        layout.push_back(std::move(plan));
    }
    // Extra: a middle block bought with coins, every kind on mid-campaign boards.
    for (int l = 1; l <= 20; ++l) {
        LevelSpec plan;
        plan.pack = "extra";
        plan.file = "extra/level_" + TwoDigits(l) + ".png";
        plan.level = l;
        plan.width = 8;
        plan.height = 11;
        SplitKinds({Kind::Red, Kind::Green, Kind::Water, Kind::Key}, plan);
        plan.minKeys = 1;
        plan.maxKeys = 2;
        plan.minDetour = 2;
        plan.maxShortestRoads = 3;
        plan.difficulty = kExtraDifficulty;
        plan.tuning = Tuning{5, 0.45, 1, 0.7};
        layout.push_back(std::move(plan));
    }
    return layout;
}

// ---------------------------------------------------------------------------------------------
// Repeats

std::string RepeatKey(const Grid& grid) {
    auto variant = [&](bool flipX, bool flipY, bool swap) {
        std::string key = {static_cast<char>(grid.width), static_cast<char>(grid.height)};
        for (int x = 0; x < grid.width; ++x) {
            for (int y = 0; y < grid.height; ++y) {
                Kind kind = GameKind(
                    grid.At(flipX ? grid.width - 1 - x : x, flipY ? grid.height - 1 - y : y));
                if (SecretNumber(kind) != 0) kind = Kind::Open;
                if (swap && kind == Kind::Start) {
                    kind = Kind::End;
                } else if (swap && kind == Kind::End) {
                    kind = Kind::Start;
                }
                key.push_back(static_cast<char>('a' + static_cast<int>(kind)));
            }
        }
        return key;
    };
    std::string least;
    for (int v = 0; v < 8; ++v) {
        std::string key = variant(v & 1, v & 2, v & 4);
        if (v == 0 || key < least) least = std::move(key);
    }
    return least;
}

// ---------------------------------------------------------------------------------------------
// Checking one level

namespace {

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Range(int low, int high) {
    if (low == high) return "exactly " + std::to_string(low);
    if (high >= 1000) return "at least " + std::to_string(low);
    if (low <= 0) return "at most " + std::to_string(high);
    return std::to_string(low) + " to " + std::to_string(high);
}

int Manhattan(const Grid& grid, int a, int b) {
    return std::abs(grid.X(a) - grid.X(b)) + std::abs(grid.Y(a) - grid.Y(b));
}

std::string At(const Grid& grid, int square) {
    return std::to_string(grid.X(square)) + "," + std::to_string(grid.Y(square));
}

// Every level keeps at least this share of its rule squares mattering.
constexpr int kMatteringPercent = 85;

std::string KindList(const std::vector<Kind>& kinds) {
    std::string out;
    for (Kind k : kinds) out += (out.empty() ? "" : ", ") + std::string(KindName(k));
    // A level without required kinds, such as the first tutorial level, reads "none" in the
    // messages.
    return out.empty() ? "none" : out;
}

}  // namespace

std::vector<Problem> CheckLevel(const LevelSpec& plan, const Grid& grid,
                                LevelMeasures* measures) {
    std::vector<Problem> problems;
    auto fail = [&](std::string rule, std::string detail) {
        problems.push_back({std::move(rule), std::move(detail)});
    };
    if (grid.width != plan.width || grid.height != plan.height) {
        fail("size", std::to_string(grid.width) + "x" + std::to_string(grid.height) +
                         ", the pack's size is " + std::to_string(plan.width) + "x" +
                         std::to_string(plan.height));
        return problems;
    }
    if (grid.Count(Kind::Start) != 1 || grid.Count(Kind::End) != 1) {
        fail("start and end", std::to_string(grid.Count(Kind::Start)) + " start and " +
                                  std::to_string(grid.Count(Kind::End)) +
                                  " end squares; a level has exactly one of each");
        return problems;
    }
    for (Kind kind : kAllKinds) {
        const int count = grid.Count(kind);
        if (count == 0) continue;
        const bool secret = SecretNumber(kind) != 0;
        const bool allowed = kind == Kind::Start || kind == Kind::End || kind == Kind::Open ||
                             kind == Kind::Blank || Has(plan.ruleKinds, kind) ||
                             (kind == Kind::Key && plan.maxKeys > 0) ||
                             (secret && SecretNumber(kind) == plan.secret);
        if (!allowed) {
            fail(secret ? "secrets" : "kinds",
                 std::to_string(count) + " " + std::string(KindName(kind)) +
                     " squares; this level may hold start, end, open, blank and " +
                     KindList(plan.required) +
                     (plan.secret ? ", and secret" + std::to_string(plan.secret) : ""));
        }
    }
    for (Kind kind : plan.required) {
        if (grid.Count(kind) == 0) {
            fail("kinds shown", "no " + std::string(KindName(kind)) +
                                    " square; every level of this block shows " +
                                    KindList(plan.required));
        }
    }
    const int keys = grid.Count(Kind::Key);
    if (keys < plan.minKeys || keys > plan.maxKeys) {
        fail("keys", std::to_string(keys) + " keys; this pack has " + std::to_string(plan.minKeys) +
                         " to " + std::to_string(plan.maxKeys));
    }

    const int start = grid.FindAll(Kind::Start)[0], end = grid.FindAll(Kind::End)[0];
    for (int key : grid.FindAll(Kind::Key)) {
        if (Manhattan(grid, key, start) <= 1 || Manhattan(grid, key, end) <= 1) {
            fail("keys", "the key at " + At(grid, key) + " is next to the " +
                             (Manhattan(grid, key, start) <= 1 ? "start" : "end") +
                             "; a key asks for a plan only away from both");
        }
    }
    if (plan.block == 1 && (grid.X(start) == grid.X(end) || grid.Y(start) == grid.Y(end))) {
        fail("straight", "start and end share a " +
                             std::string(grid.X(start) == grid.X(end) ? "column" : "row") +
                             "; no tutorial level is a straight line");
    }

    const Solver solver(grid, kPackSolverCap);
    const RoadSearch shortest = solver.ShortestRoad();
    if (shortest.capHit) {
        fail("solvable", "the solver stopped at its cap of " + std::to_string(kPackSolverCap) +
                             " squares without an answer");
    } else if (!shortest.found) {
        fail("solvable", "no clean road collects every key and reaches the end");
    }

    if (plan.secret != 0) {
        const Kind secretKind =
            static_cast<Kind>(static_cast<int>(Kind::Secret1) + plan.secret - 1);
        const std::vector<int> squares = grid.FindAll(secretKind);
        if (squares.size() != 1) {
            fail("secrets", std::to_string(squares.size()) + " squares hide secret " +
                                std::to_string(plan.secret) + "; this level hides it once");
        } else if (shortest.found && !shortest.capHit) {
            // Off every shortest road: none of the roads of the shortest length passes it.
            const int steps = static_cast<int>(shortest.road.size()) - 1;
            const RoadCount onShortest = solver.CountRoadsWithinThrough(squares[0], steps, 1);
            const RoadSearch through = solver.FindRoadThrough(squares[0]);
            const std::string at = " (square " + At(grid, squares[0]) + ")";
            if (through.capHit || onShortest.capHit) {
                fail("secrets", "the solver stopped at its cap on the road through secret " +
                                    std::to_string(plan.secret) + at);
            } else if (!through.found) {
                fail("secrets",
                     "secret " + std::to_string(plan.secret) + at + " lies on no winning road");
            } else if (onShortest.count > 0) {
                fail("secrets", "secret " + std::to_string(plan.secret) + at +
                                    " lies on a shortest road; it must be off every one");
            }
        }
    }
    if (!shortest.found || shortest.capHit) return problems;

    // What the level asks of a player.
    const LevelMeasures m =
        MeasureLevel(grid, plan.keyOrder && grid.Count(Kind::Key) >= 2, kPackSolverCap);
    if (measures) *measures = m;
    if (m.capHit) {
        fail("measures", "the solver stopped at its cap while measuring the level");
        return problems;
    }
    if (m.detour < plan.minDetour || m.detour > plan.maxDetour) {
        fail("detour", std::to_string(m.detour) + " extra steps over the road that ignores every "
                       "rule square; this pack asks " + Range(plan.minDetour, plan.maxDetour));
    }
    if (m.shortestRoads > plan.maxShortestRoads) {
        fail("shortest roads", (m.shortestRoads >= kMeasureRoadCap ? "at least " : "") +
                                   std::to_string(m.shortestRoads) + " shortest roads of " +
                                   std::to_string(m.shortest) + " steps; this pack allows " +
                                   std::to_string(plan.maxShortestRoads));
    }
    // At least 85 % of the rule squares matter, in every level (and so in every block).
    const int rules = static_cast<int>(m.ruleSquares.size());
    const int idle = static_cast<int>(m.idleSquares.size());
    if (idle * 100 > rules * (100 - kMatteringPercent)) {
        std::string squares;
        for (int sq : m.idleSquares) squares += (squares.empty() ? "" : ", ") + At(grid, sq);
        fail("idle rule squares", std::to_string(idle) + " of " + std::to_string(rules) +
                                      " rule squares change no shortest road (" + squares +
                                      "); at least " + std::to_string(kMatteringPercent) +
                                      " % must matter");
    }
    if (m.difficulty < plan.difficulty.low || m.difficulty > plan.difficulty.high) {
        fail("difficulty", "difficulty " + std::to_string(m.difficulty) + " (detour " +
                               std::to_string(m.detour) + " + " + std::to_string(m.Mattering()) +
                               " rule squares that matter); the band is " +
                               Range(plan.difficulty.low, plan.difficulty.high));
    }
    if (plan.teaches != Kind::Open) {
        SearchRules ignoring;
        ignoring.obeyRed = plan.teaches != Kind::Red;
        ignoring.obeyGreen = plan.teaches != Kind::Green;
        ignoring.obeyWater = plan.teaches != Kind::Water;
        ignoring.needKeys = plan.teaches != Kind::Key;
        bool cap = false;
        const int steps = ShortestSteps(grid, ignoring, &cap, kPackSolverCap);
        if (cap || steps < 0 || steps >= m.shortest) {
            fail("teaches", "a player who ignores " + std::string(KindName(plan.teaches)) +
                                (cap ? " was not answered within the solver's cap"
                                     : " still wins by the shortest road; this level must fail "
                                       "that player"));
        }
    }
    if (plan.keyOrder && grid.Count(Kind::Key) >= 2 && !m.keyOrderMatters) {
        fail("key order", m.keyOrderCapHit
                              ? "no order of the keys was proved to fail within the solver's cap"
                              : "every order of the " + std::to_string(grid.Count(Kind::Key)) +
                                    " keys has a winning road; here some order must fail");
    }
    return problems;
}

std::vector<PackProblem> CheckPackRules(const std::vector<LevelSpec>& layout,
                                        const std::vector<LevelMeasures>& measures) {
    struct BlockFigures {
        std::vector<int> detours, difficulties;
        int levels = 0, twoKeys = 0;
        bool keyOrder = false;
    };
    std::map<int, BlockFigures> byBlock;
    for (size_t i = 0; i < layout.size() && i < measures.size(); ++i) {
        if (layout[i].block == 0) continue;
        BlockFigures& f = byBlock[layout[i].block];
        f.detours.push_back(measures[i].detour);
        f.difficulties.push_back(measures[i].difficulty);
        ++f.levels;
        f.twoKeys += measures[i].keys >= 2;
        f.keyOrder = f.keyOrder || layout[i].keyOrder;
    }
    auto median = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    };
    auto folder = [](int block) { return "campaign/block_" + TwoDigits(block); };
    std::vector<PackProblem> problems;
    double detourBefore = 0, difficultyBefore = 0;
    for (auto& [block, f] : byBlock) {
        const double detour = median(f.detours), difficulty = median(f.difficulties);
        if (block > 2 && detour < detourBefore - 1) {
            problems.push_back({folder(block), {"difficulty", "median detour " + Figure(detour) +
                                                                  ", more than 1 below block " +
                                                                  std::to_string(block - 1) +
                                                                  "'s " + Figure(detourBefore)}});
        }
        if (block > 2 && difficulty < difficultyBefore - 1) {
            problems.push_back(
                {folder(block),
                 {"difficulty", "median difficulty " + Figure(difficulty) +
                                    ", more than 1 below block " + std::to_string(block - 1) +
                                    "'s " + Figure(difficultyBefore)}});
        }
        if (f.keyOrder && f.twoKeys * 2 <= f.levels) {
            problems.push_back(
                {folder(block),
                 {"key order", std::to_string(f.twoKeys) + " of " + std::to_string(f.levels) +
                                   " levels have two keys or more; most levels of this block "
                                   "must ask for an order"}});
        }
        detourBefore = detour;
        difficultyBefore = difficulty;
    }
    return problems;
}

// ---------------------------------------------------------------------------------------------
// Laying out a board

namespace {

template <typename T>
void Shuffle(std::vector<T>& items, Rng& rng) {
    const int n = static_cast<int>(items.size());
    // Range excludes its upper end, so the swap partner lies from i to n - 1. Including i lets an
    // item stay where it is.
    for (int i = 0; i < n; ++i) std::swap(items[i], items[rng.Range(i, n)]);
}

bool Chance(Rng& rng, double p) {
    // Scales the probability to whole numbers: 0.25 accepts 262144 of the 1048576 values. 0 never
    // succeeds and 1 always does.
    return rng.Range(0, 1 << 20) < static_cast<int>(p * (1 << 20));
}

// The designed road, from start to end in about `steps` steps. It never touches itself: no
// two of its squares are neighbours unless one follows the other, so every other road must
// leave it over squares off the road, and those are what rule squares can close. A random
// depth-first walk lays it, wandering while it has steps to spare and heading for the end
// once it has not; empty when no such road was found within its budget.
std::vector<int> LayRoad(const Grid& grid, int start, int end, int steps, Rng& rng) {
    const int n = grid.Size();
    std::vector<int> touching(static_cast<size_t>(n), 0);  // road squares next to each square
    std::vector<bool> onRoad(static_cast<size_t>(n), false);
    std::vector<int> road;
    auto place = [&](int square, int delta) {
        onRoad[square] = delta > 0;
        for (std::optional<int> a : grid.Adjacent(square)) {
            if (a) touching[*a] += delta;
        }
    };
    struct Frame {
        int square;
        int choices[4];
        int count, next;
    };
    std::vector<Frame> stack;
    auto push = [&](int square) {
        road.push_back(square);
        place(square, 1);
        Frame f{square, {}, 0, 0};
        const int done = static_cast<int>(road.size()) - 1;
        const int spare = steps - done;
        int order[4];
        for (std::optional<int> a : grid.Adjacent(square)) {
            if (!a || onRoad[*a] || *a == end) continue;
            // Only the head may touch a new square; a square beside the end only as the last.
            if (touching[*a] != 1) continue;
            const int toEnd = Manhattan(grid, *a, end);
            if (toEnd == 1 && spare > 3) continue;
            if (toEnd + 1 > spare) continue;
            // Wandering while there is room, then straight on.
            const bool closer = toEnd < Manhattan(grid, square, end);
            const int slack = spare - 1 - toEnd;
            const int weight = rng.Range(0, 100) + (closer == (slack < 4) ? 60 : 0);
            order[f.count] = -weight;
            f.choices[f.count++] = *a;
        }
        for (int x = 1; x < f.count; ++x) {
            for (int y = x; y > 0 && order[y] < order[y - 1]; --y) {
                std::swap(order[y], order[y - 1]);
                std::swap(f.choices[y], f.choices[y - 1]);
            }
        }
        stack.push_back(f);
    };
    push(start);
    for (int budget = 40 * n; budget > 0 && !stack.empty(); --budget) {
        Frame& f = stack.back();
        const int done = static_cast<int>(road.size()) - 1;
        if (Manhattan(grid, f.square, end) == 1 && done + 1 >= steps - 1 && touching[end] == 1) {
            road.push_back(end);
            return road;
        }
        if (f.next == f.count) {
            place(f.square, -1);
            road.pop_back();
            stack.pop_back();
            continue;
        }
        push(f.choices[f.next++]);
    }
    return {};
}

// A rule square of `kind` may stand at `square`: open ground today, off the road, and
// forbidding no square of the road.
bool Fits(const Grid& grid, const std::vector<bool>& onRoad, int square, Kind kind) {
    if (onRoad[square] || grid.cells[square] != Kind::Open) return false;
    for (int reached : RuledNeighbours(grid, square, kind)) {
        if (onRoad[reached]) return false;
    }
    return true;
}

// Closes `square` to every road: a rule square on it, or one beside it that forbids it.
// Kinds the board does not show yet come first, so every kind of the plan gets its place.
bool Close(const LevelSpec& plan, const Tuning& tuning, Grid& grid,
           const std::vector<bool>& onRoad, int square, Rng& rng) {
    struct Placement {
        int at;
        Kind kind;
    };
    std::vector<Placement> walls, forbids;
    for (Kind kind : plan.ruleKinds) {
        if (Fits(grid, onRoad, square, kind)) walls.push_back({square, kind});
        // The squares from which this kind would reach `square` are those it reaches from it.
        for (int from : RuledNeighbours(grid, square, kind)) {
            if (Fits(grid, onRoad, from, kind)) forbids.push_back({from, kind});
        }
    }
    Shuffle(walls, rng);
    Shuffle(forbids, rng);
    auto unseen = [&](const std::vector<Placement>& list) -> std::optional<Placement> {
        for (const Placement& p : list) {
            if (grid.Count(p.kind) == 0) return p;
        }
        return std::nullopt;
    };
    std::optional<Placement> pick;
    const bool forbid = !forbids.empty() && (walls.empty() || Chance(rng, tuning.forbidShare));
    const std::vector<Placement>& first = forbid ? forbids : walls;
    const std::vector<Placement>& second = forbid ? walls : forbids;
    pick = unseen(first);
    if (!pick) pick = unseen(second);
    if (!pick && !first.empty()) pick = first.front();
    if (!pick && !second.empty()) pick = second.front();
    if (!pick) return false;
    grid.cells[pick->at] = pick->kind;
    return true;
}

}  // namespace

std::optional<Grid> LayOutBoard(const LevelSpec& plan, const Tuning& tuning, Rng& rng) {
    Grid grid = Grid::Filled(plan.width, plan.height, Kind::Open);
    const int n = grid.Size();
    const int maxDistance = plan.width + plan.height - 2;
    const int wanted =
        std::clamp(static_cast<int>(std::lround(tuning.minDistance * (plan.width + plan.height))),
                   2, maxDistance);
    int start = 0, end = 0;
    for (int t = 0;; ++t) {
        start = rng.Range(0, n);
        end = rng.Range(0, n);
        // No straight lines: start and end share no row and no column. Asking less after many
        // tries keeps the loop finite on any size.
        if (grid.X(start) == grid.X(end) || grid.Y(start) == grid.Y(end)) continue;
        if (Manhattan(grid, start, end) >= wanted - t / 50) break;
    }
    int keys = rng.Range(plan.minKeys, plan.maxKeys + 1);
    // Where the order of keys should count, most levels have two or more.
    if (plan.keyOrder && plan.level % 5 != 0) keys = std::max(keys, 2);
    const int steps = Manhattan(grid, start, end) + tuning.detourAim + keys;
    const std::vector<int> road = LayRoad(grid, start, end, steps, rng);
    if (road.empty()) return std::nullopt;
    std::vector<bool> onRoad(static_cast<size_t>(n), false);
    for (int s : road) onRoad[s] = true;
    grid.cells[start] = Kind::Start;
    grid.cells[end] = Kind::End;
    std::vector<int> inner;
    for (size_t i = 1; i + 1 < road.size(); ++i) {
        if (Manhattan(grid, road[i], start) >= 2 && Manhattan(grid, road[i], end) >= 2) {
            inner.push_back(road[i]);
        }
    }
    if (static_cast<int>(inner.size()) < keys) return std::nullopt;
    // The closing below keeps the designed road the shortest, so the detour is known now:
    // the road's steps less the plain way through the keys. Keys are placed again until it
    // is the one asked for.
    const int roadSteps = static_cast<int>(road.size()) - 1;
    for (int placing = 0;; ++placing) {
        if (placing == 8) return std::nullopt;
        for (int k = 0; k < keys; ++k) grid.cells[inner[k]] = Kind::Open;
        Shuffle(inner, rng);
        for (int k = 0; k < keys; ++k) grid.cells[inner[k]] = Kind::Key;
        const int plain = ShortestSteps(grid, SearchRules{}, nullptr, kPackSolverCap);
        if (plain < 0) continue;
        if (roadSteps - plain >= plan.minDetour && roadSteps - plain <= plan.maxDetour) break;
    }
    if (plan.ruleKinds.empty()) return grid;

    // Close every other road as short as the designed one, until at most roadsAim are left.
    const int64_t aim = std::max(1, tuning.roadsAim);
    int64_t left = 0;
    for (int round = 0;; ++round) {
        if (round > 2 * n) return std::nullopt;
        // A few roads more than the aim, so that one that cannot be closed leaves others.
        const RoadCount count =
            Solver(grid, kPackSolverCap).CountRoadsWithin(roadSteps, std::max<int64_t>(aim + 1, 6));
        if (count.capHit) return std::nullopt;
        std::vector<const std::vector<int>*> others;
        bool shorter = false;
        for (const auto& r : count.roads) {
            shorter = shorter || r.size() < road.size();
            if (r != road) others.push_back(&r);
        }
        if (count.count <= aim && !shorter) {
            left = count.count;
            break;
        }
        // The shortest other roads first; any square of theirs off the designed road.
        std::stable_sort(others.begin(), others.end(),
                         [](const auto* a, const auto* b) { return a->size() < b->size(); });
        bool closed = false;
        for (const std::vector<int>* other : others) {
            std::vector<int> off;
            for (int s : *other) {
                if (!onRoad[s]) off.push_back(s);
            }
            Shuffle(off, rng);
            for (int s : off) {
                if (Close(plan, tuning, grid, onRoad, s, rng)) {
                    closed = true;
                    break;
                }
            }
            if (closed) break;
        }
        if (!closed) return std::nullopt;
    }
    for (Kind kind : plan.ruleKinds) {
        if (grid.Count(kind) == 0) return std::nullopt;
    }

    // Open again every rule square that changes nothing, the last of a kind excepted.
    std::vector<int> rules;
    for (int i = 0; i < n; ++i) {
        if (IsRuleSquare(grid.cells[i])) rules.push_back(i);
    }
    Shuffle(rules, rng);
    for (int square : rules) {
        if (grid.Count(grid.cells[square]) == 1) continue;
        bool cap = false;
        if (!RuleSquareMatters(grid, square, roadSteps, left, &cap, kPackSolverCap) && !cap) {
            grid.cells[square] = Kind::Open;
        }
    }
    return grid;
}

// ---------------------------------------------------------------------------------------------
// Building levels

namespace {

uint64_t Mix(uint64_t a, uint64_t b) {
    // The two inputs play different roles, so swapping them generally changes the result. Unsigned
    // arithmetic wraps on overflow, which this mixing relies on.
    uint64_t z = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t HashText(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // Depends only on the bytes of the text, unlike std::hash, whose values may differ between
    // libraries. Reading unsigned char keeps bytes above 127 from being sign-extended.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Hides the plan's secret on a square of some winning road that no shortest road passes.
bool HideSecret(const LevelSpec& plan, Grid& grid, int shortest, Rng& rng) {
    const Solver solver(grid, kPackSolverCap);
    std::vector<int> open = grid.FindAll(Kind::Open);
    Shuffle(open, rng);
    int asked = 0;
    for (int square : open) {
        if (++asked > 40) break;
        const RoadSearch through = solver.ShortestRoadThrough(square);
        if (!through.found || through.capHit) continue;
        if (static_cast<int>(through.road.size()) - 1 <= shortest) continue;
        grid.cells[square] = static_cast<Kind>(static_cast<int>(Kind::Secret1) + plan.secret - 1);
        return true;
    }
    return false;
}

}  // namespace

std::optional<BuiltLevel> BuildLevel(const LevelSpec& plan, uint64_t seed, int attempt) {
    Rng rng(Mix(Mix(seed, HashText(plan.file)), static_cast<uint64_t>(attempt)));
    Tuning tuning = plan.tuning;
    constexpr int kBudget = 1500;
    for (int candidate = 1; candidate <= kBudget; ++candidate) {
        std::optional<Grid> grid = LayOutBoard(plan, tuning, rng);
        if (!grid) continue;
        if (plan.secret != 0) {
            const RoadSearch shortest = Solver(*grid, kPackSolverCap).ShortestRoad();
            if (!shortest.found || shortest.capHit) continue;
            if (!HideSecret(plan, *grid, static_cast<int>(shortest.road.size()) - 1, rng)) continue;
        }
        LevelMeasures m;
        if (CheckLevel(plan, *grid, &m).empty()) return BuiltLevel{std::move(*grid), m, candidate};
        // Steer the designed road toward the detour asked for, and its length (a longer road
        // needs more rule squares to close the others) toward the difficulty.
        if (!m.solved) continue;
        if (m.detour < plan.minDetour) {
            tuning.detourAim = std::min(tuning.detourAim + 1, plan.tuning.detourAim + 6);
        } else if (m.detour > plan.maxDetour) {
            tuning.detourAim = std::max(tuning.detourAim - 1, 0);
        } else if (m.difficulty < plan.difficulty.low) {
            tuning.minDistance = std::min(tuning.minDistance + 0.03, 0.95);
        } else if (m.difficulty > plan.difficulty.high) {
            tuning.minDistance = std::max(tuning.minDistance - 0.03, 0.1);
        }
    }
    return std::nullopt;
}

PackBuild BuildPacks(const std::vector<LevelSpec>& layout, uint64_t seed, int threads,
                     const std::function<void(int, int)>& progress) {
    constexpr int kRepeatAttempts = 100;
    const int total = static_cast<int>(layout.size());
    std::vector<std::optional<BuiltLevel>> built(static_cast<size_t>(total));
    std::vector<int> attempts(static_cast<size_t>(total), 0);
    std::atomic<int> next{0}, done{0};

    auto runAll = [&](const std::vector<int>& todo) {
        next = 0;
        auto worker = [&] {
            for (int i; (i = next.fetch_add(1)) < static_cast<int>(todo.size());) {
                const int at = todo[i];
                built[at] = BuildLevel(layout[at], seed, attempts[at]);
                ++done;
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
        std::thread own(worker);
        // The calling thread reports progress while the workers run.
        int reported = -1;
        while (true) {
            const int now = done.load();
            if (progress && now != reported) progress(std::min(now, total), total);
            reported = now;
            if (next.load() >= static_cast<int>(todo.size()) && now >= total) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        own.join();
        for (std::thread& t : pool) t.join();
    };

    std::vector<int> todo(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) todo[i] = i;
    while (!todo.empty()) {
        runAll(todo);
        // Repeats, in layout order: the later of two equal levels is made again.
        std::map<std::string, int> seen;
        todo.clear();
        for (int i = 0; i < total; ++i) {
            if (!built[i]) continue;
            auto [it, fresh] = seen.emplace(RepeatKey(built[i]->grid), i);
            if (fresh) continue;
            // A layout may ask for more levels than its rules allow puzzles: give up on a
            // level after many repeats rather than build forever.
            if (++attempts[i] > kRepeatAttempts) {
                built[i].reset();
                continue;
            }
            todo.push_back(i);
            --done;
        }
    }

    PackBuild result;
    for (int i = 0; i < total; ++i) {
        if (!built[i]) {
            result.failures.push_back(layout[i].file);
            result.levels.push_back(Grid{});
            result.measures.push_back(LevelMeasures{});
            continue;
        }
        result.levels.push_back(std::move(built[i]->grid));
        result.measures.push_back(built[i]->measures);
    }
    return result;
}

}  // namespace puzzle
