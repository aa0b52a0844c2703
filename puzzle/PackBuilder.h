// The shipped level packs: what every level must be, how one is made, and the proof of a pack.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Rng.h"

namespace puzzle {

// Every level's win rate is measured with the same walks, so a check repeats the build's
// number exactly.
inline constexpr int kMeasureWalks = 10'000;
inline constexpr uint64_t kMeasureSeed = 0x70117A7E;
// Pack boards are answered in a few thousand squares entered; a board that needs more is not
// kept, so the check never waits on one.
inline constexpr int64_t kPackSolverCap = 200'000;

// Win percentages of the walker, both ends included.
struct WinBand {
    double low = 0;
    double high = 100;
};

// How the generator lays a board out. None of this is checked: it only steers the search
// toward boards that meet their LevelSpec.
struct Tuning {
    double roadShare = 0.3;     // designed road length as a share of the squares
    double ruleDensity = 0.35;  // chance that a square off the road becomes a rule square
    double minDistance = 0.5;   // start to end, as a share of width + height
    // The win rates the generator keeps first; only when the budget runs low does it take
    // anything inside the band. A narrow aim keeps each block's levels near its centre, so
    // blocks follow one another in difficulty.
    WinBand aim;
};

// One level of one pack: where it lives and the rules it must keep.
struct LevelSpec {
    std::string file;  // under content/levels, e.g. "campaign/block_03/level_01.png"
    std::string pack;  // "campaign", "daily_easy", "daily_hard" or "extra"
    int block = 0;     // campaign block 1-21; 0 for the other packs
    int level = 0;     // 1-based place in its block or pool
    int width = 0;
    int height = 0;
    std::vector<Kind> ruleKinds;  // the rule kinds allowed here (red, green, water)
    std::vector<Kind> required;   // kinds that must appear at least once
    int minKeys = 0;
    int maxKeys = 0;
    WinBand band;
    int secret = 0;  // 1-4: the secret this level hides; 0: none
    Tuning tuning;
};

// Every level of every pack, campaign blocks first, then daily easy, daily hard and extra.
std::vector<LevelSpec> PackLayout();

// The measured facts of a board that the packs' rules are about.
struct BoardFacts {
    bool solved = false;  // a winning road exists and the solver proved it within its cap
    bool capHit = false;
    int shortest = 0;  // steps of the shortest winning road
    double winPercentage = 0;
    int keys = 0;
};

BoardFacts MeasureBoard(const Grid& grid, int walks = kMeasureWalks);

// A board that stands for every board that is the same puzzle: secrets read as open ground,
// and mirror images (left-right, top-bottom, both) count as one, since every rule reads the
// same in a mirror.
std::string RepeatKey(const Grid& grid);

// One broken rule: the rule's name and what was found.
struct Problem {
    std::string rule;
    std::string detail;
};

// The rules a single level keeps: size, kinds, keys, its secret, solvable within the cap, the
// win rate inside its band. With fewer walks than kMeasureWalks the band is widened by the
// sampling error of that many walks (4.5 standard deviations), so a quick check flags real
// drift and not chance.
// winPercentage, when given, receives the measured rate.
std::vector<Problem> CheckLevel(const LevelSpec& plan, const Grid& grid, int walks = kMeasureWalks,
                                double* winPercentage = nullptr);

// Difficulty grows through the campaign: the median win rate of each block is no higher than
// the one of the block before. rates holds the measured rate of every level of the layout.
std::vector<Problem> CheckDifficultyGrows(const std::vector<LevelSpec>& layout,
                                          const std::vector<double>& rates);

// Lays out one candidate board for the plan: start and end apart, a random road between them
// through the keys, then rule squares placed so that none forbids a square of that road, so
// the board is solvable by construction. Empty when the plan's required kinds did not fit.
std::optional<Grid> LayOutBoard(const LevelSpec& plan, const Tuning& tuning, Rng& rng);

struct BuiltLevel {
    Grid grid;
    BoardFacts facts;
    int candidates = 0;  // boards laid out before this one was kept
};

// Makes the level of the plan from a seed: candidates are laid out, tuned toward the band and
// measured until one keeps every rule of CheckLevel. The same plan, seed and attempt always
// give the same board. Empty if no candidate was kept within the budget.
std::optional<BuiltLevel> BuildLevel(const LevelSpec& plan, uint64_t seed, int attempt = 0);

// Builds every level of the layout, on `threads` threads, and replaces repeats: a level equal
// to an earlier one (RepeatKey) is built again with the next attempt, so the result depends
// on the seed only. progress(done, total) is called from the calling thread.
struct PackBuild {
    std::vector<Grid> levels;  // in layout order
    std::vector<BoardFacts> facts;
    std::vector<std::string> failures;  // specs whose level could not be made
};
PackBuild BuildPacks(const std::vector<LevelSpec>& layout, uint64_t seed, int threads,
                     const std::function<void(int, int)>& progress = {});

}  // namespace puzzle
