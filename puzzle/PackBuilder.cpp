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

// The campaign's difficulty: block b aims at a win rate that falls geometrically from 50 % in
// the tutorial to 1 % on the largest boards, and keeps levels within a factor 1.6 of it.
double CampaignCentre(int block) {
    // Block 1 gives 50, block 11 about 7.1 and block 21 gives 1: each block is the same ratio
    // below the one before.
    return 50.0 * std::pow(1.0 / 50.0, (block - 1) / 20.0);
}

WinBand Around(double centre, double factor) {
    // The band is even in ratio, not in points: 50 with factor 1.6 gives 31.25 to 80. The upper
    // end stops at 100 because it is a percentage.
    return WinBand{centre / factor, std::min(100.0, centre * factor)};
}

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
        // Blocks 1 to 4 have 10 levels and the other 17 have 20, which makes 380 campaign levels.
        const int levels = b <= 4 ? 10 : 20;
        // Blocks 2-21 hide secrets 1-4 in four different levels; block 2 shows its first
        // secret at once, in level 1. The levels are spread over the block.
        std::vector<int> secretLevels;
        if (b >= 2) {
            secretLevels =
                levels == 10 ? std::vector<int>{1, 4, 7, 9} : std::vector<int>{3, 8, 13, 18};
            // Odd blocks of 20 levels use other positions than even ones, so neighbouring long
            // blocks don't hide their secrets in the same levels.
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
            // Tested after the tutorial's changes to the required kinds, so the key range follows
            // what this level really shows.
            if (Has(plan.required, Kind::Key)) {
                plan.minKeys = 1;
                plan.maxKeys = CampaignMaxKeys(b);
            }
            plan.band = Around(CampaignCentre(b), 1.6);
            for (size_t k = 0; k < secretLevels.size(); ++k) {
                // The position in the list gives the secret's number: in block 2, level 4 is the
                // second entry and hides secret 2.
                if (secretLevels[k] == l) plan.secret = static_cast<int>(k) + 1;
            }
            // Later blocks get longer roads and more rules.
            const double progress = (b - 1) / 20.0;
            // The aim uses factor 1.2 inside the accepted 1.6. For block 1 that is about 41.7 to
            // 60 within 31.25 to 80, so early candidates are held to the narrower range.
            plan.tuning = Tuning{0.25 - 0.1 * progress, 0.3, 0.5 + 0.3 * progress,
                                 Around(CampaignCentre(b), 1.2)};
            layout.push_back(std::move(plan));
        }
    }
    // Daily easy: the first campaign sizes, no keys, generous roads.
    for (int i = 0; i < 530; ++i) {
        LevelSpec plan;
        plan.pack = "daily_easy";
        // File names count from 0 while level counts from 1. Only campaign plans set block here.
        plan.file = "daily_easy/" + FourDigits(i) + ".png";
        plan.level = i + 1;
        plan.width = i % 2 == 0 ? 5 : 6;
        plan.height = i % 2 == 0 ? 7 : 8;
        // Water joins every third level while the size alternates, so the mix of sizes and kinds
        // repeats every six levels.
        SplitKinds(i % 3 == 0 ? std::vector<Kind>{Kind::Red, Kind::Green, Kind::Water}
                              : std::vector<Kind>{Kind::Red, Kind::Green},
                   plan);
        plan.band = WinBand{10, 45};
        plan.tuning = Tuning{0.25, 0.3, 0.5, WinBand{15, 40}};
        layout.push_back(std::move(plan));
    }
    // Daily hard: late-campaign sizes with every kind and two or three keys.
    for (int i = 0; i < 872; ++i) {
        LevelSpec plan;
        plan.pack = "daily_hard";
        plan.file = "daily_hard/" + FourDigits(i) + ".png";
        plan.level = i + 1;
        static const int sizes[3][2] = {{9, 12}, {10, 14}, {11, 15}};
        // The three sizes take turns: level 1 is 9x12, level 2 is 10x14, level 3 is 11x15, and
        // level 4 is 9x12 again.
        plan.width = sizes[i % 3][0];
        plan.height = sizes[i % 3][1];
        SplitKinds({Kind::Red, Kind::Green, Kind::Water, Kind::Key}, plan);
        plan.minKeys = 2;
        plan.maxKeys = 3;
        plan.band = WinBand{0.5, 3};
        plan.tuning = Tuning{0.2, 0.3, 0.7, WinBand{0.7, 2.5}};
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
        plan.band = WinBand{2, 8};
        plan.tuning = Tuning{0.2, 0.3, 0.6, WinBand{3, 6}};
        layout.push_back(std::move(plan));
    }
    return layout;
}

// ---------------------------------------------------------------------------------------------
// Measuring

BoardFacts MeasureBoard(const Grid& grid, int walks) {
    BoardFacts facts;
    facts.keys = grid.Count(Kind::Key);
    const RoadSearch shortest = Solver(grid, kPackSolverCap).ShortestRoad();
    facts.capHit = shortest.capHit;
    // A road found after the cap was hit may not be the shortest, so it does not count as solved.
    facts.solved = shortest.found && !shortest.capHit;
    // Counted in steps, one fewer than the road's squares; 0 when there is no road. HideSecret
    // compares against this number.
    facts.shortest = shortest.found ? static_cast<int>(shortest.road.size()) - 1 : 0;
    // CheckLevel starts from the same seed, so the same board with the same number of walks gets
    // the same rate in both places.
    Rng rng(kMeasureSeed);
    if (std::optional<WinRateResult> rate = WinRate(grid, walks, rng)) {
        facts.winPercentage = rate->winPercentage;
    }
    return facts;
}

std::string RepeatKey(const Grid& grid) {
    // Writes the board as a string, mirrored as asked. The smallest of the four strings becomes
    // the key, so a board and its mirror images count as equal. Mirroring swaps above with below
    // or left with right, and each rule covers both sides, so the puzzle stays the same.
    auto variant = [&](bool flipX, bool flipY) {
        // The size comes first, because a 2x3 and a 3x2 board can hold the same sequence of kinds.
        std::string key = {static_cast<char>(grid.width), static_cast<char>(grid.height)};
        for (int x = 0; x < grid.width; ++x) {
            for (int y = 0; y < grid.height; ++y) {
                Kind kind = GameKind(
                    grid.At(flipX ? grid.width - 1 - x : x, flipY ? grid.height - 1 - y : y));
                // Secrets are read as open ground, so two boards that differ only in where a
                // secret lies are still repeats.
                if (SecretNumber(kind) != 0) kind = Kind::Open;
                key.push_back(static_cast<char>('a' + static_cast<int>(kind)));
            }
        }
        return key;
    };
    return std::min(
        {variant(false, false), variant(true, false), variant(false, true), variant(true, true)});
}

// ---------------------------------------------------------------------------------------------
// Checking one level

namespace {

std::string Percent(double p) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", p);
    return text;
}

std::string KindList(const std::vector<Kind>& kinds) {
    std::string out;
    for (Kind k : kinds) out += (out.empty() ? "" : ", ") + std::string(KindName(k));
    // A level without required kinds, such as the first tutorial level, reads "none" in the
    // messages.
    return out.empty() ? "none" : out;
}

}  // namespace

std::vector<Problem> CheckLevel(const LevelSpec& plan, const Grid& grid, int walks,
                                double* winPercentage) {
    // Problems are collected so that one call reports as many as it can. Only a wrong size or a
    // wrong number of starts or ends returns early, and then winPercentage is left unwritten.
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
        // The searches and walks below need one start and one end, so nothing further is measured.
        return problems;
    }
    for (Kind kind : kAllKinds) {
        const int count = grid.Count(kind);
        if (count == 0) continue;
        const bool secret = SecretNumber(kind) != 0;
        // What a plan does not name is refused: green in a red-only level, a secret with another
        // number, or a designer's Road.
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
    // The loop above finds kinds that should not be there; this one finds kinds that are missing.
    // Key is among them when the block has keys.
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

    const Solver solver(grid, kPackSolverCap);
    const RoadSearch shortest = solver.ShortestRoad();
    // The cap is tested before found, because a capped search proves neither that a road is
    // missing nor that the one it has is shortest.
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
            const RoadSearch through = solver.ShortestRoadThrough(squares[0]);
            const std::string at = " (square " + std::to_string(grid.X(squares[0])) + "," +
                                   std::to_string(grid.Y(squares[0])) + ")";
            if (through.capHit) {
                fail("secrets", "the solver stopped at its cap on the road through secret " +
                                    std::to_string(plan.secret) + at);
            } else if (!through.found) {
                fail("secrets",
                     "secret " + std::to_string(plan.secret) + at + " lies on no winning road");
            } else if (through.road.size() <= shortest.road.size()) {
                fail("secrets", "secret " + std::to_string(plan.secret) + at +
                                    " lies on a shortest road; it must be off every one");
            }
        }
    }

    Rng rng(kMeasureSeed);
    const std::optional<WinRateResult> rate = WinRate(grid, walks, rng);
    const double p = rate ? rate->winPercentage : 0;
    if (winPercentage) *winPercentage = p;
    WinBand band = plan.band;
    // With fewer walks than the full measurement the rate is rougher, so the band is widened
    // rather than failing a good level by chance.
    if (walks < kMeasureWalks && walks > 0) {
        // The sampling error of the fewer walks, at the band's edges.
        auto margin = [&](double edge) {
            const double q = edge / 100;
            // This is 4.5 standard errors in percentage points: an edge of 50 over 1000 walks
            // moves by about 7.1. The floor of 1 / walks keeps the margin above zero at edges of 0
            // and 100.
            return 450.0 * std::sqrt(std::max(q * (1 - q), 1.0 / walks) / walks);
        };
        band.low = std::max(0.0, band.low - margin(band.low));
        band.high = std::min(100.0, band.high + margin(band.high));
    }
    // Widening can bring the low edge down to 0: 0.5 over 1000 walks has a margin of about 1.0.
    // The last test still refuses a level that no walk won.
    if (p < band.low || p > band.high || p <= 0) {
        fail("win rate", Percent(p) + " of " + std::to_string(walks) + " walks; the band is " +
                             Percent(band.low) + " to " + Percent(band.high));
    }
    return problems;
}

std::vector<Problem> CheckDifficultyGrows(const std::vector<LevelSpec>& layout,
                                          const std::vector<double>& rates) {
    // The map keeps blocks in ascending order, which the comparison with the previous block
    // depends on.
    std::map<int, std::vector<double>> byBlock;
    // rates[i] belongs to layout[i]; plans without a rate are ignored, and so are plans whose
    // block is not positive.
    for (size_t i = 0; i < layout.size() && i < rates.size(); ++i) {
        if (layout[i].block > 0) byBlock[layout[i].block].push_back(rates[i]);
    }
    std::vector<Problem> problems;
    double before = 100;
    int blockBefore = 0;
    for (auto& [block, blockRates] : byBlock) {
        std::sort(blockRates.begin(), blockRates.end());
        const size_t n = blockRates.size();
        // Takes the middle of the sorted rates, or the mean of the middle two: 2, 4, 6, 9 gives 5.
        const double median =
            n % 2 ? blockRates[n / 2] : (blockRates[n / 2 - 1] + blockRates[n / 2]) / 2;
        if (blockBefore > 0 && median > before) {
            problems.push_back({"difficulty", "block " + std::to_string(block) +
                                                  " has a median win rate of " + Percent(median) +
                                                  ", above block " + std::to_string(blockBefore) +
                                                  "'s " + Percent(before)});
        }
        // Updated even after a problem, so each block is compared with its neighbour only: medians
        // 20, 30, 25 report just the second block.
        before = median;
        blockBefore = block;
    }
    return problems;
}

// ---------------------------------------------------------------------------------------------
// Laying out a board

namespace {

int Manhattan(const Grid& grid, int a, int b) {
    return std::abs(grid.X(a) - grid.X(b)) + std::abs(grid.Y(a) - grid.Y(b));
}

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

// The squares a rule square of `kind` at `index` would forbid, whatever they hold now.
std::vector<int> Targets(const Grid& grid, int index, Kind kind) {
    std::vector<int> out;
    auto add = [&](std::optional<int> s) {
        // Neighbours beyond the edge are dropped, so a red square in the top row gives only the
        // square below it.
        if (s) out.push_back(*s);
    };
    switch (kind) {
        case Kind::Red:
            add(grid.Above(index));
            add(grid.Below(index));
            break;
        case Kind::Green:
            add(grid.Left(index));
            add(grid.Right(index));
            break;
        case Kind::Water:
            for (std::optional<int> d : grid.Diagonals(index)) add(d);
            break;
        default:
            break;
    }
    return out;
}

// A road from start to end: a random staircase, then detours pushed sideways two squares at a
// time until it is as long as asked. Each detour keeps the road simple.
std::vector<int> LayRoad(const Grid& grid, int start, int end, int targetLength, Rng& rng) {
    const int H = grid.height;
    std::vector<int> moves;
    const int dx = grid.X(end) - grid.X(start), dy = grid.Y(end) - grid.Y(start);
    // Adding H to an index moves one column right and adding 1 moves one square up. All moves lead
    // towards the end, so in any order they stay on the board and visit no square twice.
    for (int i = 0; i < std::abs(dx); ++i) moves.push_back(dx > 0 ? H : -H);
    for (int i = 0; i < std::abs(dy); ++i) moves.push_back(dy > 0 ? 1 : -1);
    Shuffle(moves, rng);
    std::vector<int> road = {start};
    for (int m : moves) road.push_back(road.back() + m);
    std::vector<bool> onRoad(static_cast<size_t>(grid.Size()), false);
    for (int s : road) onRoad[s] = true;

    // Bounds the work when no detour fits any more; the road then comes back shorter than asked,
    // and LayOutBoard checks its length.
    const int tries = 40 * grid.Size();
    for (int t = 0; t < tries && static_cast<int>(road.size()) < targetLength; ++t) {
        // The last road square is never picked, so road[i + 1] exists.
        const int i = rng.Range(0, static_cast<int>(road.size()) - 1);
        const int a = road[i], b = road[i + 1];
        const int ax = grid.X(a), ay = grid.Y(a), bx = grid.X(b), by = grid.Y(b);
        const int side = rng.Range(0, 2) == 0 ? 1 : -1;
        // Perpendicular to the step a -> b.
        const int px = (by - ay) * side, py = (bx - ax) * side;
        // Checked before Index, because a y above the top would give the index of a square in the
        // next column.
        if (!grid.Contains(ax + px, ay + py) || !grid.Contains(bx + px, by + py)) continue;
        const int a2 = grid.Index(ax + px, ay + py), b2 = grid.Index(bx + px, by + py);
        if (onRoad[a2] || onRoad[b2]) continue;
        // Replaces the step a, b by a, a2, b2, b. Each detour adds two squares, so the length can
        // pass the target by one: 9 squares asked for 10 become 11.
        road.insert(road.begin() + i + 1, {a2, b2});
        onRoad[a2] = onRoad[b2] = true;
    }
    return road;
}

}  // namespace

std::optional<Grid> LayOutBoard(const LevelSpec& plan, const Tuning& tuning, Rng& rng) {
    Grid grid = Grid::Filled(plan.width, plan.height, Kind::Open);
    const int n = grid.Size();
    const int maxDistance = plan.width + plan.height - 2;
    // The upper limit is the distance between opposite corners. On a 5x7 board a minDistance of
    // 0.25 asks for 3 steps, and no value asks for more than 10.
    const int wanted =
        std::clamp(static_cast<int>(std::lround(tuning.minDistance * (plan.width + plan.height))),
                   2, maxDistance);
    int start = 0, end = 0;
    for (int t = 0;; ++t) {
        start = rng.Range(0, n);
        end = rng.Range(0, n);
        // Asking less after many tries keeps the loop finite on any size.
        if (start != end && Manhattan(grid, start, end) >= wanted - t / 50) break;
    }
    // Range leaves out its upper end, hence the + 1 to make maxKeys possible.
    const int keys = rng.Range(plan.minKeys, plan.maxKeys + 1);
    // At least start, end, the keys and one square more, even when roadShare asks for less.
    const int target = std::max(keys + 3, static_cast<int>(std::lround(tuning.roadShare * n)));
    const std::vector<int> road = LayRoad(grid, start, end, target, rng);
    if (static_cast<int>(road.size()) < keys + 3) return std::nullopt;
    std::vector<bool> onRoad(static_cast<size_t>(n), false);
    for (int s : road) onRoad[s] = true;
    grid.cells[start] = Kind::Start;
    grid.cells[end] = Kind::End;
    // Leaves out both ends so that a key cannot overwrite start or end. The length check above
    // leaves at least keys + 1 squares here, so inner[k] exists.
    std::vector<int> inner(road.begin() + 1, road.end() - 1);
    Shuffle(inner, rng);
    // The keys lie on the laid road, so that road collects them all.
    for (int k = 0; k < keys; ++k) grid.cells[inner[k]] = Kind::Key;

    // A rule square may stand anywhere off the road as long as it forbids no road square.
    auto fits = [&](int index, Kind kind) {
        if (onRoad[index] || grid.cells[index] != Kind::Open) return false;
        // Only road squares are protected; a rule square may forbid other squares off the road.
        // This keeps the laid road open, so the board has a winning road by design.
        for (int t : Targets(grid, index, kind)) {
            if (onRoad[t]) return false;
        }
        return true;
    };
    std::vector<int> off;
    for (int i = 0; i < n; ++i) {
        if (!onRoad[i]) off.push_back(i);
    }
    Shuffle(off, rng);
    std::vector<Kind> kinds = plan.ruleKinds;
    for (int index : off) {
        if (kinds.empty() || !Chance(rng, tuning.ruleDensity)) continue;
        // A new order for each square keeps the first listed kind from being favoured. If that
        // kind does not fit here, the next one is tried.
        Shuffle(kinds, rng);
        for (Kind kind : kinds) {
            if (fits(index, kind)) {
                grid.cells[index] = kind;
                break;
            }
        }
    }
    // The random pass can leave out a kind, and CheckLevel refuses a level that does not show
    // every required kind. Each missing one gets a random square that still fits it.
    for (Kind kind : plan.ruleKinds) {
        if (grid.Count(kind) > 0) continue;
        std::vector<int> places;
        for (int index : off) {
            if (fits(index, kind)) places.push_back(index);
        }
        // No square takes this kind without blocking the road, so the layout is given up and
        // BuildLevel draws another.
        if (places.empty()) return std::nullopt;
        grid.cells[places[rng.Range(0, static_cast<int>(places.size()))]] = kind;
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
bool HideSecret(const LevelSpec& plan, Grid& grid, const BoardFacts& facts, Rng& rng) {
    const Solver solver(grid, kPackSolverCap);
    std::vector<int> open = grid.FindAll(Kind::Open);
    Shuffle(open, rng);
    int asked = 0;
    for (int square : open) {
        // Stops after 40 searches, as each square costs a solver run; false then sends BuildLevel
        // to its next candidate.
        if (++asked > 40) break;
        const RoadSearch through = solver.ShortestRoadThrough(square);
        if (!through.found || through.capHit) continue;
        // With a shortest road of 14 steps, a square whose best road also takes 14 lies on a
        // shortest one and is passed over; 16 steps would do.
        if (static_cast<int>(through.road.size()) - 1 <= facts.shortest) continue;
        grid.cells[square] = static_cast<Kind>(static_cast<int>(Kind::Secret1) + plan.secret - 1);
        return true;
    }
    return false;
}

}  // namespace

std::optional<BuiltLevel> BuildLevel(const LevelSpec& plan, uint64_t seed, int attempt) {
    // The random stream depends only on seed, file name and attempt, not on which thread builds
    // the level or when. A new attempt number gives a repeated level another stream.
    Rng rng(Mix(Mix(seed, HashText(plan.file)), static_cast<uint64_t>(attempt)));
    Tuning tuning = plan.tuning;
    constexpr int kBudget = 800;
    constexpr int kQuickWalks = 1000;
    for (int candidate = 1; candidate <= kBudget; ++candidate) {
        // The aim first; the whole band once most of the budget is spent.
        const WinBand keep =
            candidate <= kBudget * 3 / 4 && tuning.aim.high > 0 ? tuning.aim : plan.band;
        std::optional<Grid> grid = LayOutBoard(plan, tuning, rng);
        // A failed layout still uses up one candidate, so the loop ends after 800 even if no board
        // can be laid out.
        if (!grid) continue;
        // A first look with fewer walks steers the layout. What loses a blind walker most is a
        // far end; a long designed road does the opposite, since no rule may stand on it and
        // it leaves a clear lane. Too easy: the end moves away and the road shortens; too
        // hard, the other way.
        Rng quick(rng.Next());
        // Read without a check because LayOutBoard places both a start and an end, without which
        // WinRate has no result.
        const double estimate = WinRate(*grid, kQuickWalks, quick)->winPercentage;
        const double middle = (keep.low + keep.high) / 2;
        // Three standard errors of the quick walks, in percentage points. For an aim of 15 to 40
        // the middle is 27.5 and the slack about 4.2, so only estimates below 10.8 or above 44.2
        // steer.
        const double slack =
            300.0 *
            std::sqrt(std::max(middle / 100 * (1 - middle / 100), 1.0 / kQuickWalks) / kQuickWalks);
        if (estimate > keep.high + slack || estimate < keep.low - slack) {
            const double step = estimate > keep.high ? 1 : -1;
            // The change carries over to later candidates of this level, nudging them towards the
            // range; the clamps keep a long run of misses from reaching extreme layouts.
            tuning.minDistance = std::clamp(tuning.minDistance + 0.01 * step, 0.2, 0.9);
            tuning.roadShare = std::clamp(tuning.roadShare - 0.005 * step, 0.05, 0.6);
            continue;
        }
        BoardFacts facts = MeasureBoard(*grid);
        // The full measurement gets no slack. A board that fails here is dropped without steering,
        // since its estimate was already close.
        if (!facts.solved || facts.winPercentage < keep.low || facts.winPercentage > keep.high) {
            continue;
        }
        // Comes after measuring because HideSecret needs the shortest length. CheckLevel then
        // judges the board with the secret in place.
        if (plan.secret != 0 && !HideSecret(plan, *grid, facts, rng)) continue;
        if (!CheckLevel(plan, *grid).empty()) continue;
        return BuiltLevel{std::move(*grid), facts, candidate};
    }
    return std::nullopt;
}

PackBuild BuildPacks(const std::vector<LevelSpec>& layout, uint64_t seed, int threads,
                     const std::function<void(int, int)>& progress) {
    const int total = static_cast<int>(layout.size());
    // Sized before the threads start, and each worker writes only the slot of the level it took,
    // so the vector needs no lock.
    std::vector<std::optional<BuiltLevel>> built(static_cast<size_t>(total));
    std::vector<int> attempts(static_cast<size_t>(total), 0);
    std::atomic<int> next{0}, done{0};

    auto runAll = [&](const std::vector<int>& todo) {
        // next starts again for each round, but done does not: it counts finished levels over all
        // rounds.
        next = 0;
        auto worker = [&] {
            // fetch_add hands each position to exactly one worker, however many run.
            for (int i; (i = next.fetch_add(1)) < static_cast<int>(todo.size());) {
                const int at = todo[i];
                built[at] = BuildLevel(layout[at], seed, attempts[at]);
                // Failed builds count too; otherwise the reporting loop would wait for ever on a
                // level that cannot be built.
                ++done;
            }
        };
        std::vector<std::thread> pool;
        // Starts at 1 because own is also a worker: 4 threads means three here plus own, and 0 or
        // 1 leaves own alone.
        for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(worker);
        std::thread own(worker);
        // The calling thread reports progress while the workers run.
        int reported = -1;
        while (true) {
            const int now = done.load();
            if (progress && now != reported) progress(std::min(now, total), total);
            reported = now;
            // Ends once every position is handed out and every level is finished; levels kept from
            // earlier rounds are already in done.
            if (next.load() >= static_cast<int>(todo.size()) && now >= total) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        own.join();
        for (std::thread& t : pool) t.join();
    };

    std::vector<int> todo(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) todo[i] = i;
    // A rebuilt level can match another one again, so all levels are compared after each round
    // until none repeats.
    while (!todo.empty()) {
        runAll(todo);
        // Repeats, in layout order: the later of two equal levels is made again.
        std::map<std::string, int> seen;
        todo.clear();
        for (int i = 0; i < total; ++i) {
            // A level that used up its budget is not tried again; it stays empty and is listed as
            // a failure below.
            if (!built[i]) continue;
            auto [it, fresh] = seen.emplace(RepeatKey(built[i]->grid), i);
            if (!fresh) {
                ++attempts[i];
                todo.push_back(i);
                // Takes the repeat off the finished count, so the next round waits for it: 1802
                // levels with 3 repeats go back to 1799.
                --done;
            }
        }
    }

    PackBuild result;
    for (int i = 0; i < total; ++i) {
        if (!built[i]) {
            result.failures.push_back(layout[i].file);
            // Empty entries keep levels[i] and facts[i] in step with layout[i]; failures names the
            // files they stand for.
            result.levels.push_back(Grid{});
            result.facts.push_back(BoardFacts{});
            continue;
        }
        result.levels.push_back(std::move(built[i]->grid));
        result.facts.push_back(built[i]->facts);
    }
    return result;
}

}  // namespace puzzle
