// A level in play as a plain value: its grid, the squares its rules forbid, and the road drawn so
// far, with the moves a player makes on the road and the judgement of it.
#pragma once

#include <optional>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Rules.h"

namespace puzzle {

struct Board {
    Grid grid;
    std::vector<bool> forbidden;  // by square index, from the grid's rule squares
    std::vector<int> road;        // square indices from the start square on

    // The board of a grid, its forbidden squares marked, with no road yet.
    static Board Of(Grid grid);

    bool OnRoad(int square) const;
    // The last square of the road; nullopt while there is none.
    std::optional<int> Last() const;

    // ---- Moves ----
    // The road goes on to a square.
    void Extend(int square);
    // The last square leaves the road (nothing happens to an empty road).
    void TakeBackLast();
    // A square leaves the road wherever it is on it (nothing happens if it is not on it).
    void Remove(int square);
    // The road is cut back to a square on it: the squares after it leave, and come back in road
    // order. A square not on the road cuts nothing.
    std::vector<int> CutBackTo(int square);

    // ---- Judgement ----
    int ForbiddenOnRoad() const { return CountForbiddenOnRoad(road, forbidden); }
    RoadVerdict Judge() const { return JudgeRoad(grid, forbidden, road); }
};

}  // namespace puzzle
