// Quick results: a tap on the won board hurries the win sequence to a tappable Next, and the
// coins, results and save are exactly those of the sequence at its own pace.
#include <fstream>
#include <iterator>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/board/QuickResults.h"
#include "tests/game/BoardFixture.h"

using namespace engine;
using testboard::BoardTest;

namespace {

class QuickResultsTest : public BoardTest {
protected:
    // A first win of the tutorial's second level, a shipped campaign level (a test play of an
    // image would record nothing): along its shortest road, between the four red squares.
    CreateBoard& PlayLevel() {
        Run("select 0 1 2");
        Run("scene Game");
        Run("step 1.5");
        return Board();
    }
    double WinAndWaitForNext(bool tap) {
        CreateBoard& b = PlayLevel();
        Drag("4,6 4,5 3,5 3,4 2,4 2,3 1,3 0,3 0,4");
        EXPECT_TRUE(Logged("Excellent, you made it to the end!"));
        const double wonAt = Time::timeAsDouble();
        if (tap) {
            Run("down 2 2");
            Run("up");
        }
        for (int frame = 0; frame < 60 * 20; ++frame) {
            if (b.nextButton && b.nextButton->IsInteractable()) break;
            Run("frames 1");
        }
        EXPECT_TRUE(b.nextButton->IsInteractable());
        Run("frames 1");
        return Time::timeAsDouble() - wonAt;
    }
    std::string SaveFile() {
        std::ifstream in(dir / "data" / "redoVuroPlayerData2.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(QuickResultsTest, ATapHurriesToNextWithTheSameCoinsResultsAndSave) {
    PlayLevel();
    GameDataControl& gd = *GameDataControl::gdControl;
    const PlayerData before = gd.ToPlayerData();

    const long long framesBefore = Time::frameCount();
    WinAndWaitForNext(false);
    const long long slowFrames = Time::frameCount() - framesBefore;
    const PlayerData slow = gd.ToPlayerData();
    const std::string slowSave = SaveFile();
    EXPECT_EQ(slow.coinsTotal, before.coinsTotal + 25);
    EXPECT_EQ(slow.all_level_results[0][1], 1);
    EXPECT_EQ(slow.profile_puzzlesSolved, before.profile_puzzlesSolved + 1);

    // The same first win again, from the same profile, with the setting on and a tap.
    gd.InstallPlayerData(before);
    ASSERT_TRUE(gd.SavePlayerData());
    Run("prefs set QuickResults int 1");
    const long long quickStart = Time::frameCount();
    WinAndWaitForNext(true);
    const long long quickFrames = Time::frameCount() - quickStart;
    EXPECT_LT(quickFrames * 3, slowFrames) << "the waits were skipped";
    EXPECT_EQ(Time::timeScale(), 1) << "time runs at its pace again once Next is ready";
    EXPECT_TRUE(gd.ToPlayerData() == slow);
    EXPECT_EQ(SaveFile(), slowSave);
}

TEST_F(QuickResultsTest, WithoutTheSettingOrWithoutATapNothingHurries) {
    const std::vector<std::string> rows = {"S...E"};
    Play(rows);
    Drag("0,0 1,0 2,0 3,0 4,0");
    Run("down 2 0");
    Run("up");
    EXPECT_EQ(Time::timeScale(), 1) << "the setting is off by default";

    Run("prefs set QuickResults int 1");
    Play(rows);
    Drag("0,0 1,0 2,0 3,0");
    Run("down 2 0");  // a tap before the win is a move, not a hurry
    Run("up");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(FindObjectOfType<QuickResults>()->hurrying());
    EXPECT_EQ(Road().size(), 3u) << "the tap cut the road back to (2,0)";
}

}  // namespace
