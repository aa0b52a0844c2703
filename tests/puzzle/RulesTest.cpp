// Forbidden squares and the judgement of roads.
#include <gtest/gtest.h>

#include "TestBoards.h"
#include "puzzle/Rules.h"

namespace puzzle {
namespace {

using fixtures::Board;

// The forbidden squares drawn back as text: X forbidden, anything else as it was.
std::vector<std::string> Marked(const std::vector<std::string>& rows) {
    const Grid grid = Board(rows);
    const std::vector<bool> isBad = ForbiddenSquares(grid);
    std::vector<std::string> out = rows;
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            // The grid counts y from the bottom while the text lists the top row first, so the row
            // is flipped back: on a board 3 high, y = 2 is written to row 0.
            if (isBad[grid.Index(x, y)]) out[grid.height - 1 - y][x] = 'X';
        }
    }
    return out;
}

using Rows = std::vector<std::string>;

TEST(ForbiddenSquares, EachRuleForbidsItsOwnNeighboursOnly) {
    struct Case {
        const char* what;
        Rows board, expected;
    };
    // Whole boards are compared, so a mark too many fails a case just as a missing one does. The
    // edge and corner boards make sure that a neighbour off the board is skipped and doesn't wrap
    // into the next column.
    const Case cases[] = {
        {"red forbids above and below", {"...", ".R.", "..."}, {".X.", ".R.", ".X."}},
        {"green forbids left and right", {"...", ".G.", "..."}, {"...", "XGX", "..."}},
        {"water forbids its diagonals", {"...", ".W.", "..."}, {"X.X", ".W.", "X.X"}},
        {"water in a corner marks its one diagonal", {"W..", "...", "..."}, {"W..", ".X.", "..."}},
        {"water on an edge marks at most two", {"...", "W..", "..."}, {".X.", "W..", ".X."}},
        {"red on the top row has nothing above", {".R.", "...", "..."}, {".R.", ".X.", "..."}},
        {"green on the right edge", {"..G"}, {".XG"}},
        {"start, end and rule squares are never forbidden",
         {"SGE", "RRR", "EGS"},
         {"SGE", "RRR", "EGS"}},
        {"keys and blank squares are open ground", {"KGB"}, {"XGX"}},
        {"secret squares are open ground", {"3", "R", "4"}, {"X", "R", "X"}},
        {"water squares can be forbidden", {"W.", ".W"}, {"X.", ".X"}},
        {"a designer's road and water under it can be forbidden", {"=G~", ".R."}, {"XGX", ".R."}},
        {"water under a road forbids its diagonals", {".~.", "...", ".=."}, {".~.", "X.X", ".=."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Marked(c.board), c.expected) << c.what;
    }
}

TEST(ForbiddenSquares, MarkingOnlySetsFlagsSoSquaresForbiddenTwiceAndSecondPassesChangeNothing) {
    // The square between the red and the green is forbidden by both.
    const Grid grid = Board({"R..", ".G.", "..."});
    // Left empty on purpose: MarkForbidden has to give it one flag per square before the lookups
    // below can index it.
    std::vector<bool> isBad;
    MarkForbidden(grid, isBad);
    const std::vector<bool> once = isBad;
    // The red is at (0,2) and the green at (1,1), so (0,1) is both below the red and left of the
    // green.
    EXPECT_TRUE(once[grid.Index(0, 1)]);
    MarkForbidden(grid, isBad);
    EXPECT_EQ(isBad, once);

    // A flag set beforehand stays set: the board never clears one during play.
    std::vector<bool> preset(grid.Size(), false);
    // No rule reaches (2,0): the green forbids (0,1) and (2,1), and the red adds only (0,1) again.
    preset[grid.Index(2, 0)] = true;
    MarkForbidden(grid, preset);
    EXPECT_TRUE(preset[grid.Index(2, 0)]);
    // The rules mark two squares and the preset flag is a third, so the count shows that nothing
    // was cleared and nothing else was added.
    EXPECT_EQ(std::count(preset.begin(), preset.end(), true),
              std::count(once.begin(), once.end(), true) + 1);
}

class JudgeRoadTest : public ::testing::Test {
protected:
    // y=2  K . .
    // y=1  . R .
    // y=0  S . E      the red forbids (1,0) and (1,2)
    const Grid grid = Board({"K..", ".R.", "S.E"});
    // Built from grid, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    const std::vector<bool> isBad = ForbiddenSquares(grid);

    int At(int x, int y) const { return grid.Index(x, y); }
    // Turns (x, y) pairs into the square indexes that JudgeRoad takes. Nothing is checked on the
    // way, so empty and broken roads reach the judge as written.
    RoadVerdict Judge(std::vector<std::pair<int, int>> squares) const {
        std::vector<int> road;
        for (auto [x, y] : squares) road.push_back(At(x, y));
        return JudgeRoad(grid, isBad, road);
    }
};

TEST(JudgeRoad, ACleanRoadWithEveryKeyThatEntersTheEndWins) {
    const Grid open = Board({"K..", "...", "S.E"});
    // Up the left column to the key, across the top and down to the end. The start can't be
    // visited again, so after the key the road has to cross above the bottom row.
    const std::vector<int> road = {open.Index(0, 0), open.Index(0, 1), open.Index(0, 2),
                                   open.Index(1, 2), open.Index(2, 2), open.Index(2, 1),
                                   open.Index(2, 0)};
    EXPECT_EQ(JudgeRoad(open, ForbiddenSquares(open), road), RoadVerdict::Win);
}

TEST_F(JudgeRoadTest, VerdictsForEveryWayARoadCanEnd) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> road;
        RoadVerdict verdict;
    };
    // The middle column is forbidden, red, forbidden, so no road can cross this board and win; the
    // open board above covers that verdict. The order of the checks shows in two cases: a
    // forbidden square outranks a missing key, and a broken step outranks a forbidden square,
    // since the wrapping road ends on (1,0), which is forbidden, and is still Invalid. That road
    // is there because (0,2) and (1,0) have neighbouring indexes, 2 and 3, without touching on the
    // board.
    const Case cases[] = {
        {"forbidden square, key missing: the forbidden square counts first",
         {{0, 0}, {1, 0}, {2, 0}},
         RoadVerdict::Mistake},
        {"every key, but over the forbidden square above the red",
         {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}},
         RoadVerdict::Mistake},
        {"clean, has the key, not at the end yet",
         {{0, 0}, {0, 1}, {0, 2}},
         RoadVerdict::NotFinished},
        {"just the start", {{0, 0}}, RoadVerdict::NotFinished},
        {"empty", {}, RoadVerdict::Invalid},
        {"does not begin on the start", {{0, 1}, {0, 2}}, RoadVerdict::Invalid},
        {"jumps a square", {{0, 0}, {0, 2}}, RoadVerdict::Invalid},
        {"moves diagonally", {{0, 0}, {1, 1}}, RoadVerdict::Invalid},
        {"steps onto the red square", {{0, 0}, {0, 1}, {1, 1}}, RoadVerdict::Invalid},
        {"visits a square twice", {{0, 0}, {0, 1}, {0, 0}}, RoadVerdict::Invalid},
        {"wraps from the top of one column to the bottom of the next",
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}},
         RoadVerdict::Invalid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Judge(c.road), c.verdict) << c.what;
    }
}

TEST(JudgeRoad, ARoadThatMissesAKeyIsAForgottenKeyAndOneThatRunsOnPastTheEndIsInvalid) {
    const Grid grid = Board({"K..", "S.E"});
    // There are no rule squares on this board, so no flag is set and the verdicts depend only on
    // the key and the end.
    const std::vector<bool> isBad = ForbiddenSquares(grid);
    const int s = grid.Index(0, 0), a = grid.Index(1, 0), e = grid.Index(2, 0);
    const int k = grid.Index(0, 1), b = grid.Index(1, 1), c = grid.Index(2, 1);
    EXPECT_EQ(JudgeRoad(grid, isBad, std::vector<int>{s, a, e}), RoadVerdict::ForgotKey);
    EXPECT_EQ(JudgeRoad(grid, isBad, std::vector<int>{s, k, b, c, e}), RoadVerdict::Win);
    // The same road was ForgotKey when it stopped at the end. One more step makes it Invalid,
    // because the end may only be the last square.
    EXPECT_EQ(JudgeRoad(grid, isBad, std::vector<int>{s, a, e, c}), RoadVerdict::Invalid);
    EXPECT_EQ(CountForbiddenOnRoad(std::vector<int>{s, k, b, c, e}, isBad), 0);
}

}  // namespace
}  // namespace puzzle
