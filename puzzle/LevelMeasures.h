// What a level asks of a player, measured by the exact solver: how far the rules push the road
// from the plain way, how many shortest roads there are, which rule squares take part, whether
// the keys' order matters, and a difficulty figure made of these.
#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Solver.h"

namespace puzzle {

// Squares one measuring search may enter. Pack boards are answered in far fewer; a board that
// reaches the cap is reported as such, never waited on.
inline constexpr int64_t kMeasureNodeCap = 200'000;
// Shortest roads are counted up to this many: beyond it a board is simply "many ways".
inline constexpr int64_t kMeasureRoadCap = 64;
// Squares each order of the keys may enter to prove it has no road. Proving that is a search
// of every road, so on open ground it is left unproved ("not shown to matter") rather than
// waited for.
inline constexpr int64_t kKeyOrderNodeCap = 2'000;

// The board with every rule square (water, green, red) made open ground; start, end, keys and
// blank squares stay. Its shortest road is the way a player who knew no rule would take.
Grid RelaxedBoard(const Grid& grid);

// Whether the rule square at `square` takes part: turning it into open ground (so that it
// forbids nothing) gives a shorter winning road or more winning roads of the same length.
// `steps` and `roads` are the board's own shortest road length and count of shortest roads;
// with roads at kMeasureRoadCap only a shorter road can show it. capHit (when given) is set
// when the search stopped at its cap, in which case the answer is "does not matter".
bool RuleSquareMatters(const Grid& grid, int square, int steps, int64_t roads,
                       bool* capHit = nullptr, int64_t nodeCap = kMeasureNodeCap);

// Whether the order of taking the keys matters: some order of the board's keys leaves no
// winning road. Always false with fewer than two keys. `winningRoad`, when given, is a road
// known to win: its order needs no search, and its reverse is asked first.
bool KeyOrderMatters(const Grid& grid, bool* capHit = nullptr,
                     const std::vector<int>* winningRoad = nullptr,
                     int64_t nodeCap = kKeyOrderNodeCap);

// The shortest winning road's steps when the road may ignore some rules (SearchRules); -1
// when there is none, or when the cap was hit (capHit is then set).
int ShortestSteps(const Grid& grid, const SearchRules& rules, bool* capHit = nullptr,
                  int64_t nodeCap = kMeasureNodeCap);

struct LevelMeasures {
    bool solved = false;  // a winning road exists, proved within the cap
    bool capHit = false;  // some search stopped at its cap: the figures are not proved
    int shortest = 0;     // steps of the shortest winning road
    int64_t shortestRoads = 0;  // winning roads that short, counted up to kMeasureRoadCap
    int relaxedShortest = 0;    // steps of the shortest road of RelaxedBoard
    int detour = 0;             // shortest - relaxedShortest
    std::vector<int> ruleSquares;  // every rule square, in index order
    std::vector<int> idleSquares;  // the rule squares that do not matter
    int keys = 0;
    bool keyOrderMatters = false;  // asked only when MeasureLevel is told to
    bool keyOrderCapHit = false;   // some order was left unproved at kKeyOrderNodeCap
    // The difficulty figure: detour + the rule squares that matter. Each extra step is a
    // plain way the player must see is closed, each rule square that matters one more
    // constraint the road is shaped by.
    int difficulty = 0;

    int Mattering() const { return static_cast<int>(ruleSquares.size() - idleSquares.size()); }
};

LevelMeasures MeasureLevel(const Grid& grid, bool askKeyOrder = true,
                           int64_t nodeCap = kMeasureNodeCap);

}  // namespace puzzle
