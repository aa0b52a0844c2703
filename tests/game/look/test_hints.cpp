// Hints on forbidden squares: the first hint's share and its random picks, the second hint,
// the tutorial's fading crosses, the trees at the win, and what `dump board` shows of them.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Random.h"
#include "tests/game/look/LookFixture.h"

using namespace engine;
using testlook::LookTest;

namespace {

// Checks hint crosses in two ways: the flag a square sets as soon as it is chosen, and the marker
// object that appears under it after a delay. A test draws a board, optionally drags a road, asks
// for hints or trees, and reads the flags at once or steps the clock past one second to count
// objects. Comparing the two shows both that the right squares were chosen and that none was drawn
// twice.
class Hints : public LookTest {
protected:
    // Looks under two holders because a marker on a water square hangs from the effect child,
    // while one on land hangs from the piece child. Pass the name with its "(Clone)" ending, so
    // that HintX and HintXFade are counted apart.
    int Markers(const std::string& name) {
        int n = 0;
        for (auto& h : Board().activeGameBoard) {
            Transform& s = h->transform();
            for (int holder : {game_scene::kPieceChild, game_scene::kEffectChild})
                n += static_cast<int>(Named(*s.GetChild(holder), name).size());
        }
        return n;
    }
    // Reads the flag, not the marker object, so the answer is right immediately after a hint, with
    // no time stepped.
    std::set<std::string> Crossed() {
        std::set<std::string> out;
        for (auto& h : Board().activeGameBoard)
            if (h->xShown) out.insert(h->name());
        return out;
    }
};

// Red squares at (1,2) and (4,2) forbid (1,1), (1,3), (4,1) and (4,3).
const std::vector<std::string> kFourForbidden = {
    "......",
    ".r..r.",
    "......",
    "S....E",
};
// Red squares at (1,2) and (3,3) and a green one at (2,0): five forbidden squares.
const std::vector<std::string> kFiveForbidden = {
    "...r.",
    ".r...",
    ".....",
    "S.g.E",
};

// Four forbidden squares give two crosses: the one under the road, (1,1), must be there each time,
// and the other comes from the remaining three.
TEST_F(Hints, FirstHintMarksTheRoadsForbiddenSquaresAndEnoughOthersPickedAtRandom) {
    Play(kFourForbidden);
    Drag("0,0 0,1 1,1");  // (1,1) is under the road
    std::set<std::string> picked;
    for (int seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        // Clearing the flags lets each seed choose afresh; squares already marked would otherwise
        // carry over into the next round's count. The log is emptied for the same reason.
        for (auto& h : Board().activeGameBoard) h->xShown = false;
        Debug::ClearCaptured();
        Board().HintShowSomeXs();
        EXPECT_TRUE(Logged("Bad Squares: 4"));
        EXPECT_TRUE(Logged("Show Squares: 1"));
        EXPECT_TRUE(Logged("Show Squares: 2"));
        std::set<std::string> crossed = Crossed();
        // Fatal on purpose: with exactly two names and "1,1" among them, one name is left after
        // the erase and begin() can be dereferenced.
        ASSERT_EQ(crossed.size(), 2u);
        ASSERT_TRUE(crossed.count("1,1"));
        crossed.erase("1,1");
        picked.insert(*crossed.begin());
    }
    // A fixed choice would give the same name for all twelve seeds and leave one entry here. Two
    // different names are enough; the test does not demand that all three turn up.
    EXPECT_GT(picked.size(), 1u) << "the extra square is drawn at random";
    for (const std::string& name : picked)
        EXPECT_TRUE(name == "1,3" || name == "4,1" || name == "4,3") << name;
}

TEST_F(Hints, FirstHintOnFiveForbiddenSquaresMarksThree) {
    Play(kFiveForbidden);
    Board().HintShowSomeXs();
    EXPECT_TRUE(Logged("Bad Squares: 5"));
    EXPECT_TRUE(Logged("Show Squares: 3"));
    // No road has been drawn, so all three crosses are extra picks, and the log line appears once
    // for each.
    EXPECT_EQ(CountLogged("Add Another Square"), 3);
    EXPECT_EQ(Crossed().size(), 3u);
    Run("step 1.05");
    EXPECT_EQ(Markers("HintX(Clone)"), 3);
}

TEST_F(Hints, FirstHintOnABoardWithoutForbiddenSquaresMarksNothing) {
    Play({"S...E"});
    Board().HintShowSomeXs();
    // Both counts are logged twice even with nothing to mark, and the press itself is still
    // logged.
    EXPECT_EQ(CountLogged("Bad Squares: 0"), 2);
    EXPECT_EQ(CountLogged("Show Squares: 0"), 2);
    EXPECT_TRUE(Logged("Hint Pressed Showing Some Xs"));
    EXPECT_TRUE(Crossed().empty());
}

TEST_F(Hints, SecondHintCrossesTheRestWithoutRedrawingAndEndsTheTutorialCrosses) {
    CreateBoard& b = Play(kFiveForbidden);
    b.ShowXsOnGameBoard(true);
    b.ShowXsOnGameBoard(true);
    EXPECT_FALSE(b.showXs) << "the tutorial's crosses may come again";
    b.HintShowSomeXs();
    Run("step 1.05");
    EXPECT_EQ(Markers("HintXFade(Clone)"), 5) << "the later fading cross takes the earlier's place";
    EXPECT_EQ(Markers("HintX(Clone)"), 3);
    b.ShowXsOnGameBoard(false);
    Run("step 1.05");
    EXPECT_TRUE(b.showXs);
    EXPECT_EQ(Markers("HintX(Clone)"), 5) << "one cross per forbidden square, none drawn twice";
    Run("step 2");
    EXPECT_EQ(Markers("HintXFade(Clone)"), 0) << "the fading crosses have gone";
    b.ShowXsOnGameBoard(false);
    b.ShowXsOnGameBoard(true);
    Run("step 1.05");
    EXPECT_EQ(Markers("HintX(Clone)"), 5);
    EXPECT_EQ(Markers("HintXFade(Clone)"), 0) << "no fading crosses after the second hint";
}

TEST_F(Hints, TheWinPlantsOneTreeOnEveryForbiddenSquareAndNoMore) {
    CreateBoard& b = Play(kFourForbidden);
    Drag("0,0 1,0 2,0 3,0 4,0 5,0");
    ASSERT_TRUE(Logged("Excellent, you made it to the end!"));
    EXPECT_TRUE(b.showTrees);
    Run("step 1.05");
    // Each tree is one of two kinds picked at random, so only the sum of both is predictable.
    auto trees = [&] { return Markers("Tree1(Clone)") + Markers("Tree2(Clone)"); };
    EXPECT_EQ(trees(), 4);
    // Calling again after the win must leave the count at four, since a square that has its tree
    // does not get another.
    b.ShowTreesOnGameBoard();  // the debug button after the win
    Run("step 1.05");
    EXPECT_EQ(trees(), 4);
}

TEST_F(Hints, DumpBoardShowsMarkersTilesAndGlows) {
    Play(kFourForbidden);
    Drag("0,0 0,1 1,1");
    Board().ShowXsOnGameBoard(false);
    // Empties what earlier commands printed, so the line picked below can only come from this
    // dump.
    out.str("");
    Run("dump board");
    std::string line, last;
    std::istringstream lines(out.str());
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') last = line;
    const nlohmann::json dump = nlohmann::json::parse(last);
    EXPECT_EQ(dump["showXs"], true);
    EXPECT_EQ(dump["showTrees"], false);
    std::map<std::string, nlohmann::json> squares;
    // Indexing by the "x,y" name makes the checks independent of the order in which the dump lists
    // the squares.
    for (const auto& s : dump["squares"]) squares[s["name"]] = s;
    EXPECT_EQ(squares["1,3"]["xShown"], true);
    EXPECT_EQ(squares["2,3"]["xShown"], false);
    EXPECT_EQ(squares["1,3"]["treeShown"], false);
    EXPECT_EQ(squares["1,1"]["roadTile"], Tile(1, 1));
    EXPECT_EQ(squares["0,1"]["roadTile"], Tile(0, 1));
    EXPECT_TRUE(squares["2,1"]["roadTile"].is_null()) << "not on the road";
    EXPECT_EQ(squares["0,0"]["roadTile"], "themes/meadow/road/start_top");
    const nlohmann::json& end = squares["5,0"]["effects"];
    EXPECT_EQ(end["endEffectOn"], true) << "no keys: the end glows once the road leaves the start";
    EXPECT_EQ(end["glowShown"], true);
    EXPECT_TRUE(end["glowAlpha"].is_number());
}

}  // namespace
