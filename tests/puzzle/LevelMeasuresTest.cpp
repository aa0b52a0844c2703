// The level measures on boards drawn by hand, where each figure can be counted on paper.
#include <gtest/gtest.h>

#include "TestBoards.h"
#include "puzzle/LevelMeasures.h"

namespace puzzle {
namespace {

using fixtures::Board;

// The red square closes column 2 below the top row, so every road climbs over it: 8 steps
// where the plain way takes 4, three ways up to the gap and three down from it. The green
// square in the corner forbids a square no short road would use.
const std::vector<std::string> kClimb = {
    ".....",
    ".....",
    "S.R.E",
    "G....",
};

TEST(LevelMeasures, DetourCountsAndIdleRuleSquaresOfAHandDrawnBoard) {
    const Grid grid = Board(kClimb);
    const LevelMeasures m = MeasureLevel(grid);
    ASSERT_TRUE(m.solved);
    EXPECT_FALSE(m.capHit);
    EXPECT_EQ(m.shortest, 8);
    EXPECT_EQ(m.shortestRoads, 9);
    EXPECT_EQ(m.relaxedShortest, 4);
    EXPECT_EQ(m.detour, 4);
    EXPECT_EQ(m.ruleSquares, (std::vector<int>{grid.Index(0, 0), grid.Index(2, 1)}));
    EXPECT_EQ(m.idleSquares, std::vector<int>{grid.Index(0, 0)});
    EXPECT_EQ(m.Mattering(), 1);
    EXPECT_EQ(m.difficulty, 5);
    EXPECT_FALSE(m.keyOrderMatters);
}

TEST(LevelMeasures, TheRelaxedBoardOpensRuleSquaresAndKeepsTheRest) {
    const Grid relaxed = RelaxedBoard(Board({"SWGRK", "B~=1E"}));
    EXPECT_EQ(relaxed.cells, Board({"S...K", "B.=1E"}).cells);
}

TEST(LevelMeasures, ARuleSquareMattersWhenOpeningItAddsOrShortensRoads) {
    const Grid grid = Board(kClimb);
    // Opening the red square frees the straight way: shorter.
    EXPECT_TRUE(RuleSquareMatters(grid, grid.Index(2, 1), 8, 9));
    EXPECT_FALSE(RuleSquareMatters(grid, grid.Index(0, 0), 8, 9));
    // Opening a square that takes one of two equal roads away makes it two: more roads.
    // The red square forbids the square above the start; opened, the road may go either way.
    const Grid twoWays = Board({"R..", ".E.", "S.."});
    EXPECT_TRUE(RuleSquareMatters(twoWays, twoWays.Index(0, 2), 2, 1));
    // Not a rule square at all.
    EXPECT_FALSE(RuleSquareMatters(grid, grid.Index(1, 1), 8, 9));
    // At the road cap only a shorter road can tell.
    EXPECT_TRUE(RuleSquareMatters(grid, grid.Index(2, 1), 8, kMeasureRoadCap));
}

TEST(LevelMeasures, KeyOrderMattersWhenSomeOrderHasNoRoad) {
    EXPECT_TRUE(KeyOrderMatters(Board({"SK.KE"})));  // a lane: left key first
    EXPECT_FALSE(KeyOrderMatters(Board({"SK..E"})));  // one key has one order
    // Keys side by side in an open field can be taken either way.
    EXPECT_FALSE(KeyOrderMatters(Board({
        ".....",
        ".....",
        "..K..",
        "..K..",
        "S...E",
    })));
}

TEST(LevelMeasures, ShortestStepsCanIgnoreARuleOrTheKeys) {
    const Grid grid = Board(kClimb);
    SearchRules noRed;
    noRed.obeyRed = false;
    EXPECT_EQ(ShortestSteps(grid, SearchRules{}), 8);
    // Red squares still stand in the way when their rule is ignored: around them by one row.
    EXPECT_EQ(ShortestSteps(grid, noRed), 6);
    SearchRules noKeys;
    noKeys.needKeys = false;
    EXPECT_EQ(ShortestSteps(Board({"K..", "S.E"}), noKeys), 2);
    EXPECT_EQ(ShortestSteps(Board({"K..", "S.E"}), SearchRules{}), 4);
    EXPECT_EQ(ShortestSteps(Board({"SRE"}), SearchRules{}), -1);
}

}  // namespace
}  // namespace puzzle
