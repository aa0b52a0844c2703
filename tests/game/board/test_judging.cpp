// Judging the road at the end square: mistakes with their help, the two wins, tutorial progress
// and the session counter.
#include "tests/game/BoardFixture.h"

#include "game/board/HelpMenuMechanics.h"

using namespace engine;
using testboard::BoardTest;

namespace {

// Plays small boards by drag and tap and checks how a road that reaches the end is judged. Play
// takes the rows top first, so the last row is y = 0. A road under a red square or without a key
// loses its end square and raises failedAttempts; a good road switches touches off and raises the
// session counter. The results are read from the board, the squares, the captured log and
// PlayerPrefs, and a test that plays several boards clears or resets what the next round depends
// on.
class Judging : public BoardTest {};

using Names = std::vector<std::string>;

// Row 0: S . . . E with a red square above (2,0): (2,0) is forbidden; row 1 is a clean detour.
const std::vector<std::string> kDetour = {
    "..r..",
    ".....",
    "S...E",
};

TEST_F(Judging, RoadOverAForbiddenSquareIsAMistake) {
    CreateBoard& b = Play({"..r..", "S...E"});
    // The red square stands at (2,1), so the straight road along y = 0 passes right under it at
    // (2,0), the forbidden square.
    Drag("0,0 1,0 2,0 3,0 4,0");
    EXPECT_TRUE(Logged("End Square Entered OnMouseEnter"));
    EXPECT_TRUE(Logged("mistake made removing last from historylist"));
    EXPECT_EQ(Road(), (Names{"0,0", "1,0", "2,0", "3,0"})) << "the end is taken back";
    EXPECT_EQ(b.currentPlayerSquare.get(), &Sq(3, 0));
    EXPECT_FALSE(Sq(4, 0).activate) << "untouchable until the head moves";
    EXPECT_EQ(b.failedAttempts, 1);
    EXPECT_TRUE(b.touchEnabled);
    // The shake runs and the camera comes back to rest.
    Run("step 0.1");
    EXPECT_NE(FindGameObject("Main Camera")->transform().localPosition, Vector3::zero());
    Run("step 0.3");
    EXPECT_EQ(FindGameObject("Main Camera")->transform().localPosition, Vector3::zero());
    // The end tile fades out and is hidden with its colour restored.
    Run("step 0.5");
    // The steps add up to 0.1 + 0.3 + 0.5 = 0.9 s since the mistake. Alpha must be back at 1
    // although the tile is hidden, or it would be invisible the next time the road gets there.
    EXPECT_FALSE(Sq(4, 0).road->enabled());
    EXPECT_EQ(Sq(4, 0).road->color.a, 1.0f);
}

TEST_F(Judging, CleanRoadThatMissesAKeyIsAMistake) {
    // The key lies at (1,1), one row above the road, and no red square is near, so the missing key
    // alone decides.
    CreateBoard& b = Play({".k...", "S...E"});
    Drag("0,0 1,0 2,0 3,0 4,0");
    EXPECT_TRUE(Logged("Awww, you forgot the coin."));
    EXPECT_TRUE(Logged("mistake made removing last from historylist"));
    EXPECT_EQ(b.failedAttempts, 1);
    EXPECT_FALSE(b.endSignCompleted) << "the post stays empty";
}

TEST_F(Judging, ForbiddenSquareWithAllKeysIsStillAMistake) {
    // Here the key at (1,0) is on the road, so the keys are complete and only the forbidden (2,0)
    // can spoil it.
    CreateBoard& b = Play({"..r..", "Sk..E"});
    Drag("0,0 1,0 2,0 3,0 4,0");
    EXPECT_FALSE(Logged("Excellent, you retrieved the coin!"));
    EXPECT_EQ(b.failedAttempts, 1);
    EXPECT_EQ(b.keysGrabbed, 1) << "keys stay collected";
}

TEST_F(Judging, TheTwoWinTexts) {
    struct Case {
        std::vector<std::string> rows;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{{"S...E"}, "Excellent, you made it to the end!"},
                                           {{"S.k.E"}, "Excellent, you retrieved the coin!"}}) {
        Debug::ClearCaptured();
        CreateBoard& b = Play(c.rows);
        Drag("0,0 1,0 2,0 3,0 4,0");
        EXPECT_TRUE(Logged(c.text));
        EXPECT_FALSE(b.touchEnabled);
        EXPECT_EQ(Road().back(), "4,0") << "the end stays on a won road";
        EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), 1);
        // Back to zero for the next round; otherwise the second win would leave 2 and fail the
        // check for 1.
        PlayerPrefs::SetInt("puzzlesCompletedThisSession", 0);
    }
}

TEST_F(Judging, WonBoardIgnoresTouchesAndLeavesTheScreen) {
    CreateBoard& b = Play({"S...E"});
    Drag("0,0 1,0 2,0 3,0 4,0");
    // On a board still in play this tap would cut the road back to three squares; five shows it
    // was ignored.
    Tap(2, 0);
    EXPECT_EQ(Road().size(), 5u);
    Run("step 4");
    EXPECT_EQ(b.transform().childCount(), 0) << "every square shrank away";
}

TEST_F(Judging, HelpComesOnEverySecondMistakeOnTutorialLevels) {
    struct Case {
        int block, level;
        bool helpMenu;
    };
    for (Case c : std::vector<Case>{{1, 2, true}, {1, 7, true}, {3, 1, true}, {4, 1, true},
                                    {1, 3, false}, {5, 1, false}}) {
        CreateBoard& b = Play({"..r..", "S...E"}, 0, c.block, c.level);
        Drag("0,0 1,0 2,0 3,0 4,0");
        EXPECT_FALSE(b.helpMenu->isOpen) << "no help after the first mistake";
        // The refused road ends at (3,0). Tapping that head makes (2,0) the head, which lets the
        // end be entered again for the second mistake.
        Tap(3, 0);
        Drag("2,0 3,0 4,0");
        EXPECT_EQ(b.failedAttempts, 2);
        EXPECT_EQ(b.helpMenu->isOpen, c.helpMenu) << c.block << "/" << c.level;
    }
}

TEST_F(Judging, MistakesInBlockOneFlashFadingCrosses) {
    auto fadingCrosses = [&] {
        int n = 0;
        Engine::Get().VisitAllObjects([&](GameObject& o) { n += o.name == "HintXFade(Clone)"; });
        return n;
    };
    Play({"..r..", "S...E"}, 0, 1, 3);
    Drag("0,0 1,0 2,0 3,0 4,0");
    Run("step 1.1");
    EXPECT_EQ(fadingCrosses(), 1) << "one forbidden square, one fading cross";
    Play({"..r..", "S...E"}, 0, 3, 2);
    Drag("0,0 1,0 2,0 3,0 4,0");
    Run("step 1.1");
    // The count covers the whole engine, so zero also needs the first board's cross to be gone.
    EXPECT_EQ(fadingCrosses(), 0);
}

TEST_F(Judging, FirstTutorialCompletesWithTheTenthBlockOneWin) {
    for (int already : {8, 9}) {
        PlayerPrefs::SetInt("FirstTutorialComplete", 0);
        Play({"S...E"}, 0, 1, 10);
        auto& results = GameDataControl::gdControl->all_level_results[0];
        std::fill(results.begin(), results.end(), 0);
        // Only the first 8 or 9 slots are filled, so the win itself must supply the next one: 8 +
        // 1 = 9 leaves the flag at 0, 9 + 1 = 10 sets it.
        for (int i = 0; i < already; ++i) results[i] = 1;
        Drag("0,0 1,0 2,0 3,0 4,0");
        EXPECT_EQ(PlayerPrefs::GetInt("FirstTutorialComplete"), already == 9 ? 1 : 0) << already;
    }
    EXPECT_TRUE(Logged("Tutorial has been complete"));
}

TEST_F(Judging, SessionCounterNeverGoesBelowZero) {
    CreateBoard& b = Play({"S.E"});
    PlayerPrefs::SetInt("puzzlesCompletedThisSession", 1);
    b.RemovePuzzleCompletedPerSession();
    b.RemovePuzzleCompletedPerSession();
    EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), 0);
    // The counter goes 1, 0, 0 and then 1; a hidden -1 would come out as 0 here.
    b.AddPuzzleCompletedPerSession();
    EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), 1);
}

}  // namespace
