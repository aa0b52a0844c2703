// The shipped level packs: what every level must be, how one is made, and the proof of a pack.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/LevelMeasures.h"
#include "puzzle/Rng.h"

namespace puzzle {

// The walker's win rate, which describe prints, is measured with the same walks for every level.
inline constexpr int kMeasureWalks = 10'000;
inline constexpr uint64_t kMeasureSeed = 0x70117A7E;
// Pack boards are answered in a few thousand squares entered; a board that needs more is not
// kept, so the check never waits on one.
inline constexpr int64_t kPackSolverCap = 200'000;

// The difficulty figure of LevelMeasures, both ends included.
struct DifficultyBand {
    int low = 0;
    int high = 1000;
};

// How the generator lays a board out. None of this is checked: it only steers the search
// toward boards that meet their LevelSpec.
struct Tuning {
    int detourAim = 2;         // extra steps the designed road takes over the plain way
    double minDistance = 0.5;  // start to end, as a share of width + height
    int roadsAim = 1;          // shortest roads the generator leaves open
    double forbidShare = 0.7;  // how often a road is closed by forbidding rather than walling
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
    int secret = 0;  // 1-4: the secret this level hides; 0: none
    // What the level asks (content/levels/README.md): the detour's range, the most shortest
    // roads, the difficulty band; the rule a tutorial or debut level must teach (Red, Green,
    // Water or Key: the shortest road that ignores it breaks it; Open: none); whether two or
    // more keys must be taken in a certain order.
    int minDetour = 0;
    int maxDetour = 1000;
    int maxShortestRoads = 1000;
    DifficultyBand difficulty;
    Kind teaches = Kind::Open;
    bool keyOrder = false;
    Tuning tuning;
};

// Every level of every pack, campaign blocks first, then daily easy, daily hard and extra.
std::vector<LevelSpec> PackLayout();

// A board that stands for every board that is the same puzzle: secrets read as open ground,
// and mirror images (left-right, top-bottom, both) and the board with start and end swapped
// count as one, since every rule reads the same in a mirror and a road read backwards is a road.
std::string RepeatKey(const Grid& grid);

// One broken rule: the rule's name and what was found.
struct Problem {
    std::string rule;
    std::string detail;
};

// The rules a single level keeps: size, kinds, keys and where they lie, its secret, solvable
// within the cap, and what it asks (detour, shortest roads, idle rule squares, difficulty,
// what it teaches, key order). measures, when given, receives the level's measures.
std::vector<Problem> CheckLevel(const LevelSpec& plan, const Grid& grid,
                                LevelMeasures* measures = nullptr);

// Rules about a whole block or pack: difficulty grows through the campaign (the block medians
// of the detour and of the difficulty never fall by more than 1 from one block to the next),
// and from block 8 on most levels of a block with keys have two or more. The
// measures are those of every level of the layout. Each problem names its folder.
struct PackProblem {
    std::string folder;  // e.g. "campaign/block_08"
    Problem problem;
};
std::vector<PackProblem> CheckPackRules(const std::vector<LevelSpec>& layout,
                                        const std::vector<LevelMeasures>& measures);

// Lays out one candidate board for the plan by construction: start and end apart, a road
// between them through the keys with the turns its detour needs, then rule squares that close
// every other road as short, none forbidding a square of the road, so the board is solvable by
// construction; then every rule square that does not matter is opened again. Empty when no
// board came of it.
std::optional<Grid> LayOutBoard(const LevelSpec& plan, const Tuning& tuning, Rng& rng);

struct BuiltLevel {
    Grid grid;
    LevelMeasures measures;
    int candidates = 0;  // boards laid out before this one was kept
};

// Makes the level of the plan from a seed: candidates are laid out, tuned toward the plan and
// measured until one keeps every rule of CheckLevel. The same plan, seed and attempt always
// give the same board. Empty if no candidate was kept within the budget.
std::optional<BuiltLevel> BuildLevel(const LevelSpec& plan, uint64_t seed, int attempt = 0);

// Builds every level of the layout, on `threads` threads, and replaces repeats: a level equal
// to an earlier one (RepeatKey) is built again with the next attempt, so the result depends
// on the seed only. progress(done, total) is called from the calling thread.
struct PackBuild {
    std::vector<Grid> levels;  // in layout order
    std::vector<LevelMeasures> measures;
    std::vector<std::string> failures;  // specs whose level could not be made
};
PackBuild BuildPacks(const std::vector<LevelSpec>& layout, uint64_t seed, int threads,
                     const std::function<void(int, int)>& progress = {});

}  // namespace puzzle
