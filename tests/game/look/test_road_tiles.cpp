// Road tiles drawn by real drags: every row of the tile table on land and as a bridge, the
// start's tiles, the end's tiles, the straights' two pictures, the end tile's fade.
#include <deque>
#include <map>
#include <set>

#include "tests/game/look/LookFixture.h"

using namespace engine;
using testlook::LookTest;

namespace {

// Drives roads through chosen squares and compares the tile names that result. PathFrom searches
// the live board for a route up to the square before the one under test, the test appends the last
// steps, and DragAlong turns the cells into a drag. Tile names are built from the side the road
// came in by and the side it left by, so one loop over the sides covers a whole table. The last
// tests follow the end tile as it fades after a mistake.
class RoadTiles : public LookTest {
protected:
    struct Cell {
        int x, y;
        // Needed by std::find over the avoided cells and by the tests for having reached a goal.
        bool operator==(const Cell&) const = default;
    };

    // A road from the start square to `to` through open squares only, avoiding `avoid`; the
    // board is all open ground apart from the squares named in `rows`.
    std::vector<Cell> PathFrom(Cell from, Cell to, const std::vector<Cell>& avoid) {
        CreateBoard& b = Board();
        // Serves both as the visited set and as the link back to the previous cell. The start maps
        // to itself, so it is never queued a second time.
        std::map<std::pair<int, int>, Cell> came;
        std::deque<Cell> queue{from};
        came[{from.x, from.y}] = from;
        while (!queue.empty()) {
            Cell c = queue.front();
            queue.pop_front();
            if (c == to) break;
            for (Cell d : {Cell{0, 1}, Cell{0, -1}, Cell{-1, 0}, Cell{1, 0}}) {
                Cell n{c.x + d.x, c.y + d.y};
                SquareMechanics* s = b.SquareAt(n.x, n.y);
                // Skips cells off the board, squares that are not open ground and cells already
                // reached. The start itself is not tested, because it is put in the queue
                // directly.
                if (!s || !s->blackSquare || came.count({n.x, n.y})) continue;
                if (std::find(avoid.begin(), avoid.end(), n) != avoid.end()) continue;
                came[{n.x, n.y}] = c;
                queue.push_back(n);
            }
        }
        EXPECT_TRUE(came.count({to.x, to.y})) << "no road to " << to.x << "," << to.y;
        // The links run from the goal back to the start, so the path is gathered in reverse and
        // turned round on return.
        std::vector<Cell> path{to};
        while (!(path.back() == from)) path.push_back(came[{path.back().x, path.back().y}]);
        return {path.rbegin(), path.rend()};
    }

    void DragAlong(const std::vector<Cell>& cells) {
        std::string words;
        for (Cell c : cells) words += std::to_string(c.x) + "," + std::to_string(c.y) + " ";
        Drag(words);
    }
};

// The word is the part of a tile name for that side, and dx, dy is the step to the neighbour
// there. Top is +1 because y grows upwards, although board rows are written top row first.
struct Side {
    const char* word;
    int dx, dy;
};
const Side kTop{"Top", 0, 1}, kBottom{"Bottom", 0, -1}, kLeft{"Left", -1, 0}, kRight{"Right", 1, 0};
const Side kSides[4] = {kTop, kBottom, kLeft, kRight};

// A 5 x 5 board with the square under test in the middle, start and end in the corners.
std::vector<std::string> BoardWithMiddle(char middle) {
    // The last string is y = 0, which puts the start at (0,0) and the end at (4,4). With five rows
    // the middle one has index 2 counted from either end, so rows[2][2] is square (2,2).
    std::vector<std::string> rows = {"....E", ".....", ".....", ".....", "S...."};
    rows[2][2] = middle;
    return rows;
}

// Three kinds of ground times twelve ordered pairs of sides make 36 boards. Entering from the left
// and leaving to the top must give "tile/LeftTop", or "tile/LeftTop_Bridge" over 'w' or 'b'.
TEST_F(RoadTiles, EveryThroughAndTurnTileOnLandAndAsABridge) {
    for (char middle : {'.', 'w', 'b'}) {
        const bool bridge = middle != '.';
        for (Side from : kSides) {
            for (Side to : kSides) {
                // Compares pointers, which works because the entries of kSides are copies that
                // keep the pointers of the four named sides.
                if (from.word == to.word) continue;
                PlayWithNamedTiles(BoardWithMiddle(middle));
                const Cell m{2, 2}, p{2 + from.dx, 2 + from.dy}, n{2 + to.dx, 2 + to.dy};
                // The exit square has to be avoided as well as the middle: on the way to (3,2), a
                // shortest route may run through (2,1), which would then already carry road when
                // the drag should leave through it. The end is avoided so that the road does not
                // finish early.
                std::vector<Cell> road = PathFrom({0, 0}, p, {m, n, {4, 4}});
                road.push_back(m);
                road.push_back(n);
                DragAlong(road);
                const std::string name = std::string(from.word) + to.word;
                const std::string tile = Tile(2, 2);
                std::set<std::string> allowed = {"tile/" + name + (bridge ? "_Bridge" : "")};
                // Opposite sides have opposite steps, as Left (-1,0) and Right (1,0). On land such
                // a tile may come in either of two pictures, so both names are accepted; turns and
                // bridges have one.
                const bool straight = from.dx == -to.dx && from.dy == -to.dy;
                if (straight && !bridge) allowed.insert("tile/" + name + "_alt");
                EXPECT_TRUE(allowed.count(tile)) << "entered from " << from.word << ", left to "
                                                 << to.word << " over '" << middle << "': " << tile;
                EXPECT_EQ(Sq(2, 2).road->sortingOrder, -2 - 3);
                EXPECT_EQ(Sq(2, 2).roadSprite.key, tile) << "the square keeps what it chose";
            }
        }
    }
}

// A head has an entry side but no exit, so its tile is named by that side plus "Middle": coming
// from (2,3) gives "tile/TopMiddle", with "_Bridge" added over 'w' or 'b'.
TEST_F(RoadTiles, TheHeadEndsInTheMiddleTowardsWhereTheRoadCameFrom) {
    for (char middle : {'.', 'w', 'b'}) {
        for (Side from : kSides) {
            PlayWithNamedTiles(BoardWithMiddle(middle));
            const Cell m{2, 2}, p{2 + from.dx, 2 + from.dy};
            std::vector<Cell> road = PathFrom({0, 0}, p, {m, {4, 4}});
            road.push_back(m);
            DragAlong(road);
            EXPECT_EQ(Tile(2, 2), std::string("tile/") + from.word + "Middle" +
                                      (middle == '.' ? "" : "_Bridge"))
                << "from " << from.word << " over '" << middle << "'";
        }
    }
}

TEST_F(RoadTiles, TheStartShowsItsOwnTileThenTheDirectionTheRoadLeftIt) {
    const std::vector<std::string> centred = {".....", ".....", "..S..", ".....", "....E"};
    for (Side to : kSides) {
        PlayWithNamedTiles(centred);
        EXPECT_EQ(Tile(2, 2), "tile/StartMiddle") << "before the road leaves the start";
        Drag("2,2 " + std::to_string(2 + to.dx) + "," + std::to_string(2 + to.dy));
        EXPECT_EQ(Tile(2, 2), std::string("tile/Start") + to.word + "Middle");
    }
    // Cut back to the start and leave it another way: the tile follows the last departure.
    Tap(2, 2);
    Drag("2,2 2,3");
    EXPECT_EQ(Tile(2, 2), "tile/StartTopMiddle");
}

TEST_F(RoadTiles, TheEndShowsTheLandTileFromTheSideTheRoadEntered) {
    // The captured log is not emptied between boards, so the number of win messages must climb by
    // one with each side, from 1 to 4.
    int wins = 0;
    for (Side from : kSides) {
        PlayWithNamedTiles({".....", ".....", "..E..", ".....", "S...."});
        const Cell e{2, 2}, p{2 + from.dx, 2 + from.dy};
        EXPECT_EQ(Tile(2, 2), "") << "no end tile before the road is there";
        // Only the end needs avoiding here: the route must stop at the chosen neighbour and enter
        // the end from that side.
        std::vector<Cell> road = PathFrom({0, 0}, p, {e});
        road.push_back(e);
        DragAlong(road);
        EXPECT_EQ(Tile(2, 2), std::string("tile/") + from.word + "Middle") << from.word;
        EXPECT_EQ(CountLogged("Excellent, you made it to the end!"), ++wins);
    }
}

TEST_F(RoadTiles, StraightsMixBothPicturesWhileBridgesAlwaysShowTheOne) {
    PlayWithNamedTiles({
        "E..............",
        ".wwwwwwwwwwww..",
        "S..............",
    });
    std::map<std::string, int> land, bridges;
    std::string overLand = "0,0", overWater = "0,0 0,1";
    // The road runs to x = 14, where the head lies, so x = 1 to 13 are straights. On the row
    // above, x = 1 to 12 is water and x = 13 is land again.
    for (int x = 1; x <= 14; ++x) overLand += " " + std::to_string(x) + ",0";
    for (int x = 1; x <= 14; ++x) overWater += " " + std::to_string(x) + ",1";
    const std::set<std::string> landStraight = {"tile/LeftRight", "tile/LeftRight_alt"};
    for (int round = 0; round < 5; ++round) {
        Drag(overLand);
        for (int x = 1; x <= 13; ++x) ++land[Tile(x, 0)];
        // Cutting back to the start clears the road, so the next drag lays every tile anew and
        // draws its picture again.
        Tap(0, 0);
        Drag(overWater);
        for (int x = 1; x <= 12; ++x) ++bridges[Tile(x, 1)];
        EXPECT_TRUE(landStraight.count(Tile(13, 1))) << "land again after the water";
        EXPECT_EQ(Tile(0, 1), "tile/BottomRight");
        Tap(0, 0);
    }
    // Checked before the lookups below, because operator[] would add a missing name to the map.
    // Five rounds of 13 squares give 65 land straights, so more than 10 of each leaves wide room
    // for chance.
    EXPECT_EQ(land.size(), 2u);
    EXPECT_GT(land["tile/LeftRight"], 10);
    EXPECT_GT(land["tile/LeftRight_alt"], 10);
    // Five rounds times twelve water squares gives 60, all with the same picture.
    EXPECT_EQ(bridges, (std::map<std::string, int>{{"tile/LeftRight_Bridge", 60}}));
}

TEST_F(RoadTiles, CuttingBackKeepsTheNewHeadsTileUntilTheRoadLeavesItAgain) {
    PlayWithNamedTiles({
        ".....",
        ".....",
        "S...E",
    });
    Drag("0,0 1,0 2,0 3,0");
    // Kept rather than spelled out, because a land straight may be either of its two pictures.
    const std::string through = Tile(1, 0);
    Tap(1, 0);
    EXPECT_EQ(Tile(1, 0), through) << "still the straight toward the square taken off";
    EXPECT_EQ(Tile(2, 0), "");
    EXPECT_EQ(Tile(3, 0), "");
    Drag("1,0 1,1");
    EXPECT_EQ(Tile(1, 0), "tile/LeftTop");
    EXPECT_EQ(Tile(1, 1), "tile/BottomMiddle");
}

// A road over a forbidden square into the end: a mistake takes the end back.
const std::vector<std::string> kMistake = {
    "..r..",
    "S...E",
};

// The red square (2,1) forbids (2,0), so reaching the end counts as a mistake and the end is taken
// off the road. Its tile stays visible while fading, is about half gone after 0.25 s, and is
// hidden by 0.55 s.
TEST_F(RoadTiles, TheEndTileFadesOutAndEndsHiddenWithItsColourRestored) {
    Play(kMistake);
    SpriteRenderer* road = Sq(4, 0).road.get();
    const Color before = road->color;
    Drag("0,0 1,0 2,0 3,0 4,0");
    ASSERT_TRUE(Logged("mistake made removing last from historylist"));
    EXPECT_TRUE(road->enabled());
    Run("step 0.25");
    EXPECT_TRUE(road->enabled());
    EXPECT_LT(road->color.a, 0.75f) << "fading";
    EXPECT_GT(road->color.a, 0.25f);
    Run("step 0.3");
    EXPECT_FALSE(road->enabled());
    // Hiding must also put the full colour back, or the next road into this square would be drawn
    // transparent.
    EXPECT_EQ(road->color, before);
}

// The danger is a second fade that takes the half-faded colour for the original and restores that.
// Comparing with the colour saved before the first drag exposes it.
TEST_F(RoadTiles, ASecondMistakeInsideTheFadeStillEndsWithTheColourRestored) {
    CreateBoard& b = Play(kMistake);
    SpriteRenderer* road = Sq(4, 0).road.get();
    const Color before = road->color;
    Drag("0,0 1,0 2,0 3,0 4,0");
    Run("step 0.25");
    // The first mistake left the head on (3,0), so the drag can start there and enter the end
    // again.
    Drag("3,0 3,1 3,0 4,0");  // step away and back into the end while the first fade runs
    EXPECT_EQ(b.failedAttempts, 2);
    Run("step 0.6");
    EXPECT_FALSE(road->enabled());
    EXPECT_EQ(road->color, before);
}

TEST_F(RoadTiles, BackInTheEndBeforeTheFadeIsOverKeepsTheTileShown) {
    Play({
        "..r..",
        "S...E",
        ".....",
    });
    Drag("0,1 1,1 2,1 3,1 4,1");  // (2,1) is forbidden
    ASSERT_TRUE(Logged("mistake made removing last from historylist"));
    SpriteRenderer* road = Sq(4, 1).road.get();
    // Inside the fade: back to before the forbidden square and round it into the end.
    Tap(1, 1);
    Drag("1,1 1,0 2,0 3,0 4,0 4,1");
    ASSERT_TRUE(Logged("Excellent, you made it to the end!"));
    // Long enough for the old fade to have finished: it must neither hide the tile nor leave it
    // partly transparent.
    Run("step 0.6");
    EXPECT_TRUE(road->enabled()) << "the road is in the end square";
    EXPECT_EQ(road->color.a, 1.0f);
}

}  // namespace
