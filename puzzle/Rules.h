// The puzzle's rules as pure functions: which squares the rule squares forbid, and the judgement
// of a road.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "puzzle/Grid.h"

namespace puzzle {

// The open-ground neighbours that the square at index forbids: a red square the squares above
// and below, a green square those left and right, water its four diagonals. Any other kind
// forbids nothing. Designer kinds are read as the game reads them, so water under a road still
// forbids its diagonals and a designer's road square can itself be forbidden: that is what lets
// the generator see which rule squares spoil the road it was given.
std::vector<int> SquaresForbiddenBy(const Grid& grid, int index);

// The neighbours that a rule square of the given kind at index watches (or would watch, for a
// generator placing one), whatever they hold:
// above then below for red, left then right for green, the diagonals in Grid::Diagonals order
// for water; none for any other kind. Only the open ground among them is forbidden; callers
// whose squares carry their own flags (the designer's board) filter with those.
std::vector<int> RuledNeighbours(const Grid& grid, int index, Kind ruleKind);

// Sets isBad on every square some rule square forbids, and never clears a flag, so marking
// twice, or a square forbidden by two rules, gives the same board. isBad is sized to the grid.
void MarkForbidden(const Grid& grid, std::vector<bool>& isBad);
std::vector<bool> ForbiddenSquares(const Grid& grid);

// How a road ends when it is judged. The board and the tools share these answers.
enum class RoadVerdict : uint8_t {
    Win,          // clean, ends on the end square, every key collected
    Mistake,      // passes a forbidden square (whatever else is true)
    ForgotKey,    // clean and finished, but a key is not on the road
    NotFinished,  // clean so far, has not reached the end square
    Invalid,      // not a road at all: see IsConnectedRoad
};

std::string_view VerdictName(RoadVerdict verdict);

// A road is the list of squares from the start square: each next square an orthogonal
// neighbour of the one before, no square twice, every square after the first enterable, and
// the end square only as the last.
bool IsConnectedRoad(const Grid& grid, std::span<const int> road);
int CountForbiddenOnRoad(std::span<const int> road, const std::vector<bool>& isBad);
bool CollectsAllKeys(const Grid& grid, std::span<const int> road);
bool EndsOnEnd(const Grid& grid, std::span<const int> road);

// Forbidden squares outweigh missing keys, as on the board, where a road over a forbidden
// square is a mistake even with every key collected.
RoadVerdict JudgeRoad(const Grid& grid, const std::vector<bool>& isBad, std::span<const int> road);

}  // namespace puzzle
