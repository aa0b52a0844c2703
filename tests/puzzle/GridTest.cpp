// Board index scheme and neighbour lookups.
#include <gtest/gtest.h>

#include "puzzle/Grid.h"

namespace puzzle {
namespace {

using Neighbours = std::array<std::optional<int>, 4>;

// Pins down how squares are numbered and how neighbours are found. Squares run up each column and
// then on to the next column to the right, so the index is x * height + y, and the expected values
// are worked out by hand from that. The edge cases then check that a step off the board gives no
// index, even where the arithmetic lands on a real square.
TEST(Grid, SquareTwoThreeOfAFiveBySevenBoardHasIndexSeventeenAndItsFourNeighbours) {
    const Grid grid = Grid::Filled(5, 7, Kind::Open);
    ASSERT_EQ(grid.Size(), 35);
    const int index = grid.Index(2, 3);
    EXPECT_EQ(index, 17);
    EXPECT_EQ(grid.X(index), 2);
    EXPECT_EQ(grid.Y(index), 3);
    // Left and right move by a whole column, 17 - 7 and 17 + 7, while above and below move by one.
    EXPECT_EQ(grid.Left(index), 10);
    EXPECT_EQ(grid.Right(index), 24);
    EXPECT_EQ(grid.Above(index), 18);
    EXPECT_EQ(grid.Below(index), 16);
    EXPECT_EQ(grid.Adjacent(index), (Neighbours{18, 16, 10, 24}));
    // The order is above left, above right, below left, below right.
    EXPECT_EQ(grid.Diagonals(index), (Neighbours{11, 25, 9, 23}));
}

struct EdgeCase {
    int x, y;
    Neighbours adjacent;  // above, below, left, right
    Neighbours diagonals;
};

TEST(Grid, EdgeSquaresHaveNoNeighbourBeyondTheBoardEvenWhereTheIndexExists) {
    const Grid grid = Grid::Filled(5, 7, Kind::Open);
    const std::optional<int> none;
    const EdgeCase cases[] = {
        // Top of column 0: index 7 exists but is the bottom of column 1.
        {0, 6, {none, 5, none, 13}, {none, none, none, 12}},
        // Bottom of column 1: index 6 exists but is the top of column 0.
        {1, 0, {8, none, 0, 14}, {1, 15, none, none}},
        {4, 3, {32, 30, 24, none}, {25, none, 23, none}},
        {4, 6, {none, 33, 27, none}, {none, none, 26, none}},
        {0, 0, {1, none, none, 7}, {none, 8, none, none}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "square " << c.x << "," << c.y);
        const int index = grid.Index(c.x, c.y);
        EXPECT_EQ(grid.Adjacent(index), c.adjacent);
        EXPECT_EQ(grid.Diagonals(index), c.diagonals);
    }
}

TEST(Grid, AtReadsColumnsFromTheLeftAndRowsFromTheBottom) {
    Grid grid = Grid::Filled(3, 2, Kind::Open);
    grid.At(2, 1) = Kind::End;
    grid.At(0, 0) = Kind::Start;
    EXPECT_EQ(grid.cells[0], Kind::Start);
    // Square (2, 1) on a board of height 2 is 2 * 2 + 1 = 5, the last cell.
    EXPECT_EQ(grid.cells[5], Kind::End);
    EXPECT_EQ(grid.FindAll(Kind::Open), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace puzzle
