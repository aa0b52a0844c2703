// Building the board from a level image: names and indexes, neighbours, forbidden squares,
// keys, the end post, the camera, and refusing bad images.
#include "tests/game/BoardFixture.h"

#include "engine/render/Camera.h"

using namespace engine;
using testboard::BoardTest;

namespace {

// Loads small boards drawn as text and checks the state CreateBoard leaves behind, starting from a
// freshly booted game for each test. Play saves the image, loads the scene and waits past the
// start square's set-up; tests about that timing or about refused levels send the driver lines
// themselves. Squares are named "x,y" from the bottom left, so the last row of a drawing is y 0,
// and they are stored column by column.
class Construction : public BoardTest {};

// The top line is y 6, which puts the end at (4,6) and the start at (0,0).
const std::vector<std::string> kOpen5x7 = {
    "....E", ".....", ".....", ".....", ".....", ".....", "S....",
};

TEST_F(Construction, FiveBySevenIndexesAndNeighbours) {
    CreateBoard& b = Play(kOpen5x7);
    ASSERT_EQ(b.activeGameBoard.size(), 35u);
    EXPECT_EQ(b.activeGameBoard.front()->name(), "0,0");
    EXPECT_EQ(b.activeGameBoard.back()->name(), "4,6");
    SquareMechanics& s = Sq(2, 3);
    // The index is x * height + y, here 2 * 7 + 3 = 17. A step left or right therefore changes it
    // by 7, to 10 or 24, and a step up or down by 1.
    EXPECT_EQ(s.gamePositionIndex, 17);
    EXPECT_EQ(b.GetLeft(&s)->gamePositionIndex, 10);
    EXPECT_EQ(b.GetLeft(&s)->name(), "1,3");
    EXPECT_EQ(b.GetRight(&s)->gamePositionIndex, 24);
    EXPECT_EQ(b.GetAbove(&s)->name(), "2,4");
    EXPECT_EQ(b.GetBelow(&s)->name(), "2,2");
    // Edges: index i + 1 exists above the top row, but it is the next column's bottom square.
    EXPECT_EQ(b.GetAbove(&Sq(1, 6)), nullptr);
    // The same trap at the bottom: (2,0) has index 14, and 13 is (1,6), the top of the column
    // before.
    EXPECT_EQ(b.GetBelow(&Sq(2, 0)), nullptr);
    // At the sides the index itself leaves the board: 3 - 7 is negative, and 31 + 7 = 38 is past
    // the last index, 34.
    EXPECT_EQ(b.GetLeft(&Sq(0, 3)), nullptr);
    EXPECT_EQ(b.GetRight(&Sq(4, 3)), nullptr);
    EXPECT_EQ(b.GetAbove(nullptr), nullptr);
    // A missing neighbour keeps its slot as null, so callers must check each entry. Above comes
    // first and right last; the two between, below and left, are both missing in this corner.
    auto adjacent = b.GetAdjescentSquares(&Sq(0, 0));
    ASSERT_EQ(adjacent.size(), 4u);
    EXPECT_EQ(adjacent[0]->name(), "0,1");
    EXPECT_EQ(adjacent[1], nullptr);
    EXPECT_EQ(adjacent[2], nullptr);
    EXPECT_EQ(adjacent[3]->name(), "1,0");
}

TEST_F(Construction, CameraFitsTheBoardOnAPortraitScreen) {
    Play(kOpen5x7);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // orthographicSize is half the view's height, and height times the aspect 0.5625 gives the
    // width. Half the board is 2.5 wide, and 1 more leaves a margin on each side: 3.5 / 0.5625 is
    // about 6.22.
    EXPECT_NEAR(cam->orthographicSize, (1 + 2.5f) / 0.5625f, 1e-4);
    Vector3 holder = FindGameObject("CameraHolder")->transform().position();
    // The middle of squares 0 to 4 across and 0 to 6 up is (2,3).
    EXPECT_EQ(holder, (Vector3{2, 3, -10}));
}

TEST_F(Construction, RuleSquaresForbidOnlyTheirOpenNeighbours) {
    // Water in a corner reaches one diagonal; on an edge at most two. Red forbids above/below,
    // green left/right; the red and green rules both mark (1,3) and marking twice is harmless.
    CreateBoard& b = Play({
        "w..gE",
        "..r..",
        ".g...",
        ".r...",
        "S.w..",
    });
    // Names are compared sorted, so the check does not rest on the order of the board's list.
    std::vector<std::string> bad;
    for (auto& s : b.activeGameBoard)
        if (s->isBad) bad.push_back(s->name());
    std::sort(bad.begin(), bad.end());
    // water (0,4): (1,3). green (3,4): (2,4), (4,4)=end is never marked. red (2,3): (2,4), (2,2).
    // green (1,2): (0,2), (2,2). red (1,1): (1,2)=green not open, (1,0). water (2,0): (1,1)=red
    // not open, (3,1).
    EXPECT_EQ(bad, (std::vector<std::string>{"0,2", "1,0", "1,3", "2,2", "2,4", "3,1"}));
    // The green square at (3,4) has the end on its right, so this shows the rule passing over it.
    EXPECT_FALSE(Sq(4, 4).isBad) << "the end square is not open ground";
}

TEST_F(Construction, KeysAreNumberedInColumnOrderAndSetTheEndPost) {
    CreateBoard& b = Play({
        "k...E",
        ".k...",
        "S..k.",
    });
    // Numbers follow the storage order, left column first: with height 3 the keys sit at indexes
    // 2, 4 and 9. Reading the drawing row by row would give the same order here.
    EXPECT_EQ(b.availableKeys, 3);
    EXPECT_EQ(Sq(0, 2).keyNumber, 1);
    EXPECT_EQ(Sq(1, 1).keyNumber, 2);
    EXPECT_EQ(Sq(3, 0).keyNumber, 3);
    // Each key takes the material set that belongs to its number.
    EXPECT_EQ(Sq(0, 2).keyMaterial1, Sq(0, 2).keyMaterial1_key1);
    EXPECT_EQ(Sq(3, 0).keyMaterial1, Sq(3, 0).keyMaterial1_key3);
    // With keys still to collect the end shows the empty post; the next test covers a board that
    // has none.
    auto* post = Sq(4, 2).endGraphic->GetComponent<SpriteRenderer>();
    EXPECT_NE(post->sprite.key.find("end_sign_empty"), std::string::npos);
}

TEST_F(Construction, BoardWithoutKeysShowsTheFullPostAndSetsUpTheStartAfterOneSecond) {
    // Play would step 1.5 seconds, past the moment this test looks at, so the scene is loaded by
    // hand.
    std::filesystem::path file = dir / "l.png";
    ASSERT_TRUE(SavePng(testboard::ImageFromRows({"S.E"}), file));
    Run("level " + file.string());
    Run("scene Game");
    CreateBoard& b = Board();
    EXPECT_TRUE(b.historyListOfSquares.empty()) << "no road before the set-up";
    EXPECT_FALSE(b.currentPlayerSquare);
    auto* post = Sq(2, 0).endGraphic->GetComponent<SpriteRenderer>();
    EXPECT_NE(post->sprite.key.find("end_sign_full"), std::string::npos);
    Run("step 1");
    ASSERT_EQ(Road(), (std::vector<std::string>{"0,0"}));
    EXPECT_TRUE(Sq(0, 0).currentSquare);
    // Set-up opens only the start's neighbour for the road; the end, two squares away, stays shut.
    EXPECT_TRUE(Sq(1, 0).activate);
    EXPECT_FALSE(Sq(2, 0).activate);
}

TEST_F(Construction, LastLevelOfEachBlockFollowsTheLevelsPerBlockTable) {
    struct Case {
        int scroll, block, level;
        bool last;
    };
    // Blocks end at level 5, 10 or 20 depending on scroll and block. The false cases include
    // levels that end another block of the same scroll, such as 10 in block 5 of scroll 0, so one
    // fixed number could not pass.
    for (Case c : std::vector<Case>{{0, 1, 10, true}, {0, 4, 10, true}, {0, 4, 9, false},
                                    {0, 5, 20, true}, {0, 5, 10, false}, {1, 1, 5, true},
                                    {1, 2, 5, true}, {1, 3, 20, true}, {1, 3, 5, false}}) {
        EXPECT_EQ(LevelManager::IsLastLevelOfBlock(c.scroll, c.block, c.level), c.last)
            << c.scroll << " " << c.block << " " << c.level;
    }
}

TEST_F(Construction, BadImagesAreRefusedWithTheFileAndReasonAndBuildNothing) {
    struct Case {
        std::vector<std::string> rows;
        std::string reason;
    };
    // Each drawing has a single fault: a colour outside the palette, a second start, or no end.
    for (const Case& c : std::vector<Case>{{{"S.?E"}, "1,2,3,255"},
                                           {{"S.SE"}, "start"},
                                           {{"S..."}, "end"}}) {
        // The cases share one file name, so a line left from the case before could otherwise
        // match.
        Debug::ClearCaptured();
        std::filesystem::path file = dir / "bad.png";
        ASSERT_TRUE(SavePng(testboard::ImageFromRows(c.rows), file));
        Run("level " + file.string());
        Run("scene Game");
        // Runs past the one-second set-up of the start square, which must cope with a board that
        // has no squares.
        Run("step 1.5");
        EXPECT_TRUE(Board().activeGameBoard.empty());
        // File and reason must stand in the same line; finding them in two separate lines is not
        // enough.
        bool named = false;
        for (const auto& e : Debug::Captured())
            named = named || (e.text.find(file.string()) != std::string::npos &&
                              e.text.find(c.reason) != std::string::npos);
        EXPECT_TRUE(named) << "no log line names the file and '" << c.reason << "'";
    }
    Run("level " + (dir / "missing.png").string());
    Run("scene Game");
    EXPECT_TRUE(Board().activeGameBoard.empty());
    // Run fails the test unless the driver reports Ok.
    Run("step 0.1");  // the game keeps running
}

TEST_F(Construction, ASelectionThatNamesNoLevelIsLogged) {
    Run("select 0 2 19");  // block 2 holds 10 levels
    Run("scene Game");
    EXPECT_TRUE(Board().activeGameBoard.empty());
    bool logged = false;
    // A find result of 0 means the line starts with this text; whatever follows is left open.
    for (const auto& e : Debug::Captured()) logged = logged || e.text.find("No level 19") == 0;
    EXPECT_TRUE(logged);
}

}  // namespace
