// A level as a short text code to share: "WxH-SQUARES-C", the squares in board order as runs of
// one letter per kind (a count after a letter repeats it), and a check character so that a
// mistyped code is refused instead of building some other board.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "puzzle/Grid.h"

namespace puzzle {

// The largest side a code may give; shipped boards are at most 14 x 20.
inline constexpr int kLevelCodeMaxSide = 64;

// Designer kinds are written as the game reads them (a road as open ground, water under a road
// as water), so a code always describes a board the game can play.
std::string EncodeLevelCode(const Grid& grid);

struct LevelCodeResult {
    std::optional<Grid> grid;
    std::string error;  // empty when grid is set; says what is wrong and what to do
};

// Upper and lower case are the same, and blanks around or inside the code are ignored (a code
// read aloud or copied out of a sentence). Refuses a code that does not have the three parts, a
// wrong check character, a size out of range, a letter that is no kind, a square count that
// does not fill the board, and a board without exactly one start and one end.
LevelCodeResult DecodeLevelCode(std::string_view code);

// Whether the text has the shape of a code (a size, two dashes): a file name seldom does, so a
// program can take either where it takes a level.
bool LooksLikeLevelCode(std::string_view text);

}  // namespace puzzle
