// An exact solver: does a clean road collect every key and reach the end, the shortest such
// road, how many there are, and which squares can lie on one.
#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/Grid.h"

namespace puzzle {

// A winning road starts on the start square, steps orthogonally onto open ground that no rule
// forbids, visits no square twice, passes every key square and ends on the end square, which it
// enters only as its last step. The searches stop after nodeCap squares entered, so a strange
// board cannot stall a tool; every answer says whether the cap cut it short.
//
// Boards laid out with the generator's default weights are answered within a few dozen squares
// entered, more open ones mostly within a few thousand. What costs more are open boards with
// several keys whose roads must weave: there a search may reach the cap, at a few microseconds
// a square. Positions met before are recognised by a 64-bit hash, so an answer could in
// principle be wrong by a hash collision: less than once in 10^7 searches that fill the cap.

struct RoadSearch {
    bool found = false;
    std::vector<int> road;  // start first, end last; empty when not found
    // The cap stopped the search: "not found" is unproven, and a shortest road found so far
    // may not be the shortest.
    bool capHit = false;
    int64_t nodes = 0;
};

struct RoadCount {
    int64_t count = 0;
    bool reachedMax = false;  // stopped on counting maxRoads roads: there may be more
    bool capHit = false;      // stopped by the node cap: count is a lower bound
    int64_t nodes = 0;
    // CountRoadsWithin and CountShortestRoads keep the first few roads they count (up to 16),
    // so a caller can see a road other than the one it meant.
    std::vector<std::vector<int>> roads;
};

// The shortest winning roads: their steps and how many there are, counted up to a maximum.
struct ShortestRoads {
    bool found = false;
    int steps = 0;  // 0 when none was found
    RoadCount count;
    // Either search stopped at the node cap: the steps may be too many, the count too low.
    bool capHit = false;
    int64_t nodes = 0;
};

// Which rules a query obeys: a solver may ignore a kind of rule square's forbidding (the
// square itself is still no ground to walk on), ignore the keys, or ask for the keys in one
// order. That is how a level is shown to need a rule: the road that ignores it is shorter.
struct SearchRules {
    bool obeyRed = true;
    bool obeyGreen = true;
    bool obeyWater = true;
    bool needKeys = true;
    // Key squares in the order a road must take them; empty for any order. A square that is
    // not one of the board's keys (or keys ignored) makes every road impossible.
    std::vector<int> keyOrder;
};

class Solver {
public:
    static constexpr int64_t kDefaultNodeCap = 1'000'000;

    // With several start squares the last in board order is the start, and any end square
    // finishes a road, as for the walker.
    explicit Solver(const Grid& grid, int64_t nodeCap = kDefaultNodeCap, SearchRules rules = {});

    RoadSearch FindRoad() const;
    RoadSearch ShortestRoad() const;
    RoadCount CountRoads(int64_t maxRoads) const;
    // Winning roads of at most `steps` steps, counted up to maxRoads.
    RoadCount CountRoadsWithin(int steps, int64_t maxRoads) const;
    // Winning roads of at most `steps` steps that pass the square, counted up to maxRoads.
    RoadCount CountRoadsWithinThrough(int square, int steps, int64_t maxRoads) const;
    // The shortest road's steps, and the number of roads that short up to maxRoads.
    ShortestRoads CountShortestRoads(int64_t maxRoads) const;
    // A winning road through the square, if one exists.
    RoadSearch FindRoadThrough(int square) const;
    // The shortest winning road through the square. A square that lies on no shortest road of
    // the board has a longer answer here than ShortestRoad: that is how a hidden square is kept
    // off the road a player finds first.
    RoadSearch ShortestRoadThrough(int square) const;

private:
    Grid grid_;
    int64_t nodeCap_;
    SearchRules rules_;
};

}  // namespace puzzle
