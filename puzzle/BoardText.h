// Boards as text: one character a square, and the description the level tool prints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzle/Grid.h"

namespace puzzle {

// S start, E end, . open, W water, G green, R red, K key, B blank, 1-4 secrets, = road,
// ~ water under a road.
char KindChar(Kind kind);
std::optional<Kind> KindFromChar(char c);

// Rows as they look on screen, the top row first, each ending in a newline. Plain ground that
// `road` passes (open, a designer's road, blank) is drawn as '*'.
std::string BoardToText(const Grid& grid, const std::vector<int>& road = {});

// The rows of BoardToText back into a board; empty for ragged rows or an unknown character.
std::optional<Grid> BoardFromText(const std::vector<std::string>& rows);

// The board, its shortest winning road drawn on it with its length, the number of winning
// roads (counted up to maxRoads) and the walker's win rate over `walks` walks.
std::string DescribeBoard(const Grid& grid, int walks, long long maxRoads = 1'000'000);

}  // namespace puzzle
