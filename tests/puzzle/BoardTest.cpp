// A level in play: the moves on its road, their judgement, and the neighbours each rule watches.
#include <gtest/gtest.h>

#include "TestBoards.h"
#include "puzzle/Board.h"

namespace puzzle {
namespace {

// Start (0,0), end (3,0); the red square (1,1) forbids (1,0) below it.
const std::vector<std::string> kRedOverTheRow = {".R..", "S..E"};

TEST(PlayBoard, MovesOnTheRoadAndTheirVerdicts) {
    Board b = Board::Of(fixtures::Board(kRedOverTheRow));
    const Grid& g = b.grid;
    EXPECT_TRUE(b.forbidden[g.Index(1, 0)]);
    EXPECT_EQ(b.Last(), std::nullopt);
    b.Extend(g.Index(0, 0));
    b.Extend(g.Index(1, 0));
    b.Extend(g.Index(2, 0));
    EXPECT_EQ(b.Judge(), RoadVerdict::Mistake) << "over a forbidden square, not finished yet";
    b.Extend(g.Index(3, 0));
    EXPECT_EQ(b.ForbiddenOnRoad(), 1);
    EXPECT_EQ(b.Judge(), RoadVerdict::Mistake);
    b.TakeBackLast();
    EXPECT_EQ(b.Last(), g.Index(2, 0));

    // Cut back to the start, then round the forbidden square by the upper row.
    EXPECT_EQ(b.CutBackTo(g.Index(0, 0)), (std::vector<int>{g.Index(1, 0), g.Index(2, 0)}));
    EXPECT_TRUE(b.CutBackTo(g.Index(3, 1)).empty()) << "not on the road: nothing is cut";
    b.Extend(g.Index(0, 1));
    EXPECT_EQ(b.Judge(), RoadVerdict::NotFinished);
    b.Remove(g.Index(0, 1));
    b.Remove(g.Index(2, 2));  // not on the road (nor the board): nothing happens
    EXPECT_EQ(b.road, (std::vector<int>{g.Index(0, 0)}));
}

TEST(PlayBoard, EachRuleWatchesItsNeighboursInTheBoardsOrder) {
    const Grid g = fixtures::Board({"...", "...", "..."});
    const int centre = g.Index(1, 1);
    EXPECT_EQ(RuledNeighbours(g, centre, Kind::Red),
              (std::vector<int>{g.Index(1, 2), g.Index(1, 0)}));
    EXPECT_EQ(RuledNeighbours(g, centre, Kind::Green),
              (std::vector<int>{g.Index(0, 1), g.Index(2, 1)}));
    EXPECT_EQ(RuledNeighbours(g, centre, Kind::WaterRoad),
              (std::vector<int>{g.Index(0, 2), g.Index(2, 2), g.Index(0, 0), g.Index(2, 0)}));
    EXPECT_EQ(RuledNeighbours(g, g.Index(0, 0), Kind::Water), (std::vector<int>{g.Index(1, 1)}));
    EXPECT_TRUE(RuledNeighbours(g, centre, Kind::Key).empty());
}

}  // namespace
}  // namespace puzzle
