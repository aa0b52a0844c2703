// The prize wheel: its layouts, reward draws and stops, the spinner, the pointer's clicks, and
// the spin-again advert that pays a board's second reward.
#include <cmath>
#include <map>

#include "engine/core/Random.h"
#include "engine/input/Physics2D.h"
#include "engine/ui/Animator.h"
#include "game/board/SpinAgain_AdManager.h"
#include "game/rewards/PrizeWheelArrowMechanics.h"
#include "game/rewards/PrizeWheelMechanics.h"
#include "tests/game/results/ResultsFixture.h"

using namespace engine;
using namespace game_scene;
using resultstest::ResultsTest;
using resultstest::Straight;

namespace {

// Tests the wheel at three depths. The draws are called on a bare board with no frames run, the
// spinner turns alone in its own engine, and the advert tests win a real board and press the
// button on its results screen. One number links them: the reward picks a segment from 0 to 5, and
// the wheel comes to rest at minus 60 degrees times that segment, less its whole turns. Random
// seeds are fixed in the first two groups, so their counts and angles repeat from run to run.
constexpr double kFrame = 1.0 / 60;

// ---- Draws and stops (a board that is never started, seeded) ----

class WheelDraws : public ::testing::Test {
protected:
    Engine engine;
    // Must stay below the engine: members are built in order of declaration, and the object needs
    // an engine to be created in.
    CreateBoard& board = *GameObject::Create("Board")->AddComponent<CreateBoard>();
    // A fixed seed makes the counts the same on each run, so the tolerances below cannot fail by
    // chance.
    void SetUp() override { Random::InitState(11); }
};

TEST_F(WheelDraws, EachLayoutPaysItsRewardsAndStopsOnASegmentShowingThem) {
    // Each list gives the coins by segment number, so on layout 1 a reward of 100 may stop at 0 or
    // 3.
    const std::map<int, std::vector<int>> segments = {{0, {500, 25, 100, 40, 55, 75}},
                                                      {1, {100, 25, 25, 100, 25, 25}},
                                                      {2, {500, 10, 500, 10, 500, 10}}};
    for (const auto& [layout, values] : segments) {
        board.prizeWheelIndex = layout;
        std::map<int, int> rewards;
        std::set<int> stops;
        for (int i = 0; i < 3000; ++i) {
            // Stored before the stop is asked for, because the stop has to be a segment that shows
            // this reward.
            board.randomCoinReward = board.GetRandomCoinReward();
            ++rewards[board.randomCoinReward];
            const int stop = board.GetPrizeWheelTargetNumber();
            ASSERT_GE(stop, 0);
            ASSERT_LT(stop, 6);
            EXPECT_EQ(values[stop], board.randomCoinReward)
                << "layout " << layout << " segment " << stop;
            stops.insert(stop);
        }
        for (const auto& [reward, count] : rewards)
            EXPECT_NE(std::find(values.begin(), values.end(), reward), values.end()) << reward;
        // Where a reward is on several segments, the stop must vary among them. On layout 2, 500
        // has to reach 0, 2 and 4, and 10 has to reach 1, 3 and 5.
        EXPECT_EQ(stops.size(), 6u) << "every segment is used on layout " << layout;
        if (layout == 2) {
            EXPECT_EQ(rewards.size(), 2u);
            // Half of 3000 draws is 1500. The standard deviation is about 27, so 120 is a wide
            // margin.
            EXPECT_NEAR(rewards[500], 1500, 120) << "500 and 10 are equally likely";
        }
        if (layout == 0) {
            // 1 in 100 for 500, 20 for 100, 55 and 40, 19 for 75, 20 for 25.
            EXPECT_NEAR(rewards[500], 30, 20);
            // A share of 20 in 100 over 3000 draws gives 600, and 19 in 100 gives 570.
            EXPECT_NEAR(rewards[100], 600, 80);
            EXPECT_NEAR(rewards[75], 570, 80);
        }
        if (layout == 1) {
            EXPECT_NEAR(rewards[100], 1000, 100) << "two segments in six";
        }
    }
}

TEST_F(WheelDraws, LayoutTwoIsTheRareOne) {
    std::map<int, int> layouts;
    for (int i = 0; i < 6000; ++i) {
        board.SetPrizeWheel();
        ++layouts[board.prizeWheelIndex];
    }
    // 6000 / 12 = 500. The other 5500 draws are split evenly, 2750 for each common layout.
    EXPECT_NEAR(layouts[2], 500, 80) << "one draw in twelve";
    EXPECT_NEAR(layouts[0], 2750, 200);
    EXPECT_NEAR(layouts[1], 2750, 200);
}

// ---- The spinner ----

class Spinner : public ::testing::Test {
protected:
    Engine engine;
    PrizeWheelMechanics* wheel = nullptr;
    void SetUp() override {
        // Seeded before the wheel exists, so that what it draws while starting up repeats too.
        Random::InitState(3);
        wheel = GameObject::Create("Wheel")->AddComponent<PrizeWheelMechanics>();
        wheel->soundTriggers = GameObject::Create("SoundTriggers");
        // Switched off here so that a test can see the spin switch it on.
        wheel->soundTriggers->SetActive(false);
        // One frame lets the wheel start up, which gives it its angle and its weighted list.
        engine.RunFrame(kFrame);
    }
    void Run(double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) engine.RunFrame(kFrame);
    }
    // The angle is not wrapped into 0 to 360: a finished spin reads as its full negative turn,
    // such as -1200.
    float Angle() { return wheel->transform().localEulerAngles.z; }
};

TEST_F(Spinner, StartsAtARandomAngleWithTheWeightedList) {
    EXPECT_GE(Angle(), 0.0f);
    EXPECT_LE(Angle(), 360.0f);
    EXPECT_FLOAT_EQ(wheel->_anglePerItem, 60.0f);
    ASSERT_EQ(wheel->_weightedList.size(), 100u);
    // 100 entries do not divide evenly by six, so some segments get 16 and others 17.
    EXPECT_EQ(std::count(wheel->_weightedList.begin(), wheel->_weightedList.end(), 2), 16);
    EXPECT_EQ(std::count(wheel->_weightedList.begin(), wheel->_weightedList.end(), 5), 17);
    const int drawn = wheel->GetRandomNumber();
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 6);
}

TEST_F(Spinner, ThreeTurnsToSegmentTwoEndAtMinus1200DegreesAndASecondSpinIsIgnored) {
    // Equal bounds fix the number of turns, so the end is known: -(3 x 360 + 2 x 60) = -1200.
    wheel->spinsMin = wheel->spinsMax = 3;
    wheel->targetNumber = 2;
    // Any curve from 0 to 1 ends at the same angle; this one starts slowly.
    wheel->wheelSpin = [](float t) { return t * t; };
    const float start = Angle();
    wheel->SpinWheel();
    EXPECT_TRUE(wheel->_spinning);
    EXPECT_TRUE(wheel->soundTriggers->activeSelf()) << "the clicks start with the spin";
    Run(1);
    const float midway = Angle();
    EXPECT_LT(midway, start) << "clockwise, towards negative angles";
    // Were the second spin accepted, the wheel would end at -(3 x 360 + 4 x 60) = -1320 instead.
    wheel->targetNumber = 4;
    wheel->SpinWheel();
    Run(1.0 / 60);
    EXPECT_LT(Angle(), midway) << "the first spin goes on";
    // Brings the time since the first call to about 5.1 s, just beyond the end of the spin.
    Run(4.1);
    EXPECT_FALSE(wheel->_spinning);
    EXPECT_FLOAT_EQ(Angle(), -1200.0f);
    EXPECT_TRUE(Debug::Contains("Prize wheel moved to position 5"));
}

TEST_F(Spinner, TurnsAreDrawnBetweenTheBoundsBothIncluded) {
    std::set<float> ends;
    for (int i = 0; i < 30; ++i) {
        wheel->targetNumber = 1;
        wheel->SpinWheel();
        // Each spin has to finish before the next call, which would otherwise be ignored.
        Run(5.1);
        ends.insert(Angle());
    }
    // The wheel's own bounds are left alone here: three turns end at -1140 and four at -1500. Both
    // are whole numbers that a float holds exactly, so the sets can be compared directly.
    EXPECT_EQ(ends, (std::set<float>{-(3 * 360.0f + 60), -(4 * 360.0f + 60)}));
}

// ---- The spin-again advert on the results screen ----

class SpinAgain : public ResultsTest {
protected:
    // A first win on block 2 level 3 with the advert ready, up to the spin-again button.
    CreateBoard& WinWithAdvertReady(bool firstThreeWon) {
        WriteLevel(2, 3, {"S...E"});
        GameDataControl& gd = Data();
        // These are the results of the first three levels of block 1, set before the board is
        // opened and won because the unlocking depends on them.
        for (int l = 0; l < 3; ++l) gd.all_level_results[0][l] = firstThreeWon ? 1 : 0;
        CreateBoard& board = Open(0, 2, 3);
        // Readied before the win: the button is revealed only if an advert is there when it
        // starts.
        Run("ad ready rewardedVideo");
        WinAndWaitForResults(Straight(5));
        // Gives the results screen time to bring the button in. Being active does not mean it can
        // be seen, which is what Revealed checks.
        Step(2.3);
        EXPECT_TRUE(Shown(kPlayAdButton));
        return board;
    }
    bool Revealed() {
        GameObject* o = Find(kPlayAdButton);
        // The button's object can be active while its picture is switched off, so both are needed.
        return o && o->activeInHierarchy() && o->GetComponent<UIImage>()->enabled();
    }
};

TEST_F(SpinAgain, APlayerWhoHasNotWonLevelsOneToThreeNeverSeesTheButton) {
    WinWithAdvertReady(false);
    EXPECT_TRUE(Logged("No spin wheel on first two levels"));
    EXPECT_FALSE(Revealed());
    // The key stays unset, so a later board would look at the results again.
    EXPECT_EQ(PlayerPrefs::GetInt("BeatFristTwo"), 0);
    EXPECT_FALSE(Shown("SpinAgainText"));
}

TEST_F(SpinAgain, WinningLevelsOneToThreeUnlocksTheButtonForGood) {
    WinWithAdvertReady(true);
    EXPECT_TRUE(Logged("all three levels have been completed unlock wheel spin"));
    EXPECT_TRUE(Logged("Show Spin Wheel"));
    // The key's spelling is part of the saved preference. A change to it would lose the unlock for
    // players who have it.
    EXPECT_EQ(PlayerPrefs::GetInt("BeatFristTwo"), 1);
    EXPECT_TRUE(Revealed());
    EXPECT_TRUE(Shown("SpinAgainText"));
    EXPECT_TRUE(Shown("Sparks"));
    EXPECT_TRUE(Find(kPlayAdButton)->GetComponent<Animator>()->GetBool("AdButtonGrow"));
    EXPECT_TRUE(Usable(kPlayAdButton));
    EXPECT_EQ(Ads().gameId(), kAdvertsGameId);
    EXPECT_FALSE(Ads().testMode());

    // Later boards trust the key, whatever the results say now.
    GameDataControl::gdControl->all_level_results[0][0] = 0;
    // Fills only missing levels, so the board won above keeps its file.
    WriteLevel(2, 4, {"S...E"});
    Open(0, 2, 4);
    Run("ad ready rewardedVideo");
    WinAndWaitForResults(Straight(5));
    Step(2.3);
    // With level one set back to unwon, a fresh check of the results would hide the button. Only
    // the stored key can reveal it.
    EXPECT_TRUE(Revealed());
}

TEST_F(SpinAgain, WithNoAdvertReadyTheButtonStaysUntappableUntilOneIs) {
    WriteLevel(2, 3, {"S...E"});
    GameDataControl& gd = Data();
    for (int l = 0; l < 3; ++l) gd.all_level_results[0][l] = 1;
    Open(0, 2, 3);
    WinAndWaitForResults(Straight(5));
    Step(2.3);
    EXPECT_TRUE(Shown(kPlayAdButton));
    // The results are good enough for the unlock here, so the missing advert is the only thing
    // holding the button back.
    EXPECT_FALSE(ButtonNamed(kPlayAdButton)->interactable());
    EXPECT_FALSE(Revealed()) << "not revealed without an advert at the start";
    Run("ad ready video");
    // The button is looked at a frame after the advert's state changes, to give it time to notice.
    Run("frames 1");
    EXPECT_FALSE(ButtonNamed(kPlayAdButton)->interactable()) << "another placement";
    Run("ad ready rewardedVideo");
    Run("frames 1");
    EXPECT_TRUE(ButtonNamed(kPlayAdButton)->interactable());
}

TEST_F(SpinAgain, AWatchedAdvertPaysASecondRewardWithAWheelSpin) {
    CreateBoard& board = WinWithAdvertReady(true);
    GameDataControl& gd = *GameDataControl::gdControl;
    Step(1);  // the first reward's flowers have all landed
    // Forces the layout with only two rewards, 500 and 10, so that the segment's parity tells
    // which one was paid.
    board.prizeWheelIndex = 2;
    // Read after the first reward was added, so the difference below is the second reward alone.
    const int coins = gd.coinsTotal;
    // A number other than zero, so that the reset on the click can be seen.
    PlayerPrefs::SetInt("puzzlesCompletedThisSession", 4);
    Run("click " + std::string(kPlayAdButton));
    EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), 0);
    ASSERT_TRUE(Ads().showing());
    EXPECT_EQ(*Ads().showing(), "rewardedVideo");

    Debug::ClearCaptured();
    Run("ad result finished");
    Run("frames 1");
    EXPECT_TRUE(Logged("Player watched ad."));
    EXPECT_EQ(PlayerPrefs::GetInt("WheelSpins"), 1);
    // The win itself was the first time, the advert the second.
    EXPECT_EQ(board.timesCoinsGiven, 2);
    const int reward = board.randomCoinReward;
    ASSERT_TRUE(reward == 500 || reward == 10) << reward;
    EXPECT_EQ(gd.coinsTotal, coins + reward) << "paid before the animation";
    // The file is read back as well, since a reward held only in memory would be lost if the game
    // closed during the spin.
    EXPECT_EQ(SavedRecord().coinsTotal, coins + reward);
    EXPECT_FALSE(Shown(kPlayAdButton));
    EXPECT_FALSE(Shown("Sparks"));
    EXPECT_EQ(Find(kPrizeWheel)->GetComponent<UIImage>()->color, Color::white());
    EXPECT_EQ(Find(kPrizeWheelArrow)->GetComponent<UIImage>()->color, Color::white());
    EXPECT_FALSE(Find(kPrizeWheel)->GetComponent<Animator>()->enabled());

    auto* wheel = Find(kPrizeWheel)->GetComponent<PrizeWheelMechanics>();
    Step(0.1);
    EXPECT_TRUE(wheel->_spinning);
    const int target = wheel->targetNumber;
    EXPECT_EQ(target % 2 == 0, reward == 500) << "500 on segments 0, 2, 4; 10 on 1, 3, 5";
    Step(wheel->SpinDuration + 0.1);
    EXPECT_FALSE(wheel->_spinning);
    // Turns the angle positive and drops the whole turns: -1200 becomes 1200, which leaves 120,
    // segment 2.
    const float rest = std::fmod(-wheel->transform().localEulerAngles.z, 360.0f);
    EXPECT_NEAR(rest, target * 60.0f, 1e-3);
    // 500 flowers leave in 125 groups of four, so they need longer to land than ten do.
    Step(reward == 500 ? 5 : 2);
    EXPECT_EQ(Label(kBankText), std::to_string(coins + reward)) << "the flowers counted it in";
}

TEST_F(SpinAgain, SkippedOrFailedAdvertsPayNothing) {
    CreateBoard& board = WinWithAdvertReady(true);
    const int coins = GameDataControl::gdControl->coinsTotal;
    Run("click " + std::string(kPlayAdButton));
    Run("ad result skipped");
    Run("frames 1");
    EXPECT_TRUE(Logged("Player skipped the ad."));
    // The skipped showing used up the advert that was ready, so this click takes the failure path.
    Run("click " + std::string(kPlayAdButton));  // nothing is ready any more: it fails
    Run("frames 1");
    EXPECT_TRUE(Logged("Player failed to launch the ad? "));
    // Still the one payment made for the win.
    EXPECT_EQ(board.timesCoinsGiven, 1);
    EXPECT_EQ(GameDataControl::gdControl->coinsTotal, coins);
    EXPECT_EQ(PlayerPrefs::GetInt("WheelSpins"), 0);
    // Only a finished advert removes the button, so the player can try again.
    EXPECT_TRUE(Shown(kPlayAdButton));
}

TEST_F(SpinAgain, EachFinishedAdvertOfTheButtonAddsOneWheelSpin) {
    WinWithAdvertReady(true);
    // An advert someone else showed ends: the button did not ask for it and pays nothing.
    Ads().Show("rewardedVideo");
    Run("ad result finished");
    Run("frames 1");
    EXPECT_EQ(PlayerPrefs::GetInt("WheelSpins"), 0);
    EXPECT_EQ(Board().timesCoinsGiven, 1);

    // A paid advert takes the button away, so the second round needs another board. The spins add
    // up across boards, 1 and then 2.
    for (int board = 0; board < 2; ++board) {
        if (board == 1) {
            WriteLevel(2, 4, {"S...E"});
            Open(0, 2, 4);
            WinAndWaitForResults(Straight(5));
            Step(2.3);
        }
        // Needed in the first round too: the showing above used up the advert that was readied
        // before the win.
        Run("ad ready rewardedVideo");
        Run("frames 1");
        Run("click " + std::string(kPlayAdButton));
        Run("ad result finished");
        Run("frames 1");
        EXPECT_EQ(PlayerPrefs::GetInt("WheelSpins"), board + 1);
    }
}

TEST_F(SpinAgain, TheBigPrizeSends500FlowersFourAtATime) {
    CreateBoard& board = WinWithAdvertReady(true);
    // The first reward's flowers must be gone, or they would be counted among the 500.
    Step(1);
    const int coins = GameDataControl::gdControl->coinsTotal;
    const std::string flower = std::string(kGoldenFlower) + "(Clone)";
    // Starts the flowers directly, without paying: only the label is expected to rise.
    board.StartCoroutine(board.HoldShowFlower(500, true));
    // Collects identities instead of counting live objects, so a flower still counts once after it
    // has gone.
    std::set<InstanceId> seen;
    int steps = 0;
    // 200 frames leave room for the 125 groups and for frames in which none starts.
    for (int f = 0; f < 200; ++f) {
        Run("frames 1");
        size_t before = seen.size();
        Engine::Get().VisitAllObjects([&](GameObject& o) {
            if (o.name == flower) seen.insert(o.GetInstanceID());
        });
        // A frame without new flowers is no group and is passed over.
        if (seen.size() == before) continue;
        EXPECT_EQ(seen.size() - before, 4u) << "frame " << f;
        ++steps;
    }
    EXPECT_EQ(steps, 125);
    EXPECT_EQ(seen.size(), 500u);
    // Time for the last flowers to land, as the label counts them on arrival.
    Step(3);
    EXPECT_EQ(Label(kBankText), std::to_string(coins + 500)) << "the label counts every flower";
}

TEST_F(SpinAgain, ThePointerClicksAsTheWheelsCollidersPassIt) {
    CreateBoard& board = WinWithAdvertReady(true);
    // Must come after the win, since it needs the scene's sound player. It also empties the list
    // of plays, so only this spin is counted.
    RecordSounds({"WheelClick1", "WheelClick2"});
    auto* wheel = Find(kPrizeWheel)->GetComponent<PrizeWheelMechanics>();
    // One turn to segment 0 ends at -360. The start lies between 0 and 360, so the wheel travels
    // at least a full turn and often more, hence a lower bound on the clicks.
    wheel->spinsMin = wheel->spinsMax = 1;
    wheel->targetNumber = 0;
    wheel->wheelSpin = nullptr;  // an even pace, so that no collider passes between two steps
    wheel->SpinDuration = 6;
    wheel->SpinWheel();
    Step(6.2);
    const int clicks = mixer.CountPlays("WheelClick1");
    EXPECT_GE(clicks, 6) << "a full turn passes all six";
    EXPECT_EQ(mixer.CountPlays("WheelClick2"), clicks) << "both sounds each time";
    (void)board;
}

TEST_F(SpinAgain, TheDriverRefusesAResultWithNoAdvertShowing) {
    // A well-formed command at the wrong moment fails as an expectation; an unknown result or a
    // missing placement is a bad command.
    EXPECT_EQ(driver->RunLine("ad result finished", 1), DriverResult::ExpectationFailed);
    EXPECT_EQ(driver->RunLine("ad result maybe", 1), DriverResult::BadCommand);
    EXPECT_EQ(driver->RunLine("ad ready", 1), DriverResult::BadCommand);
    WriteLevel(2, 3, {"S...E"});
    Open(0, 2, 3);
    WinAndWaitForResults(Straight(5));
    // Empties the output so that it holds nothing but the dump, as the parser accepts a single
    // document.
    out.str("");
    Run("dump board");
    auto dump = nlohmann::json::parse(out.str());
    EXPECT_EQ(dump["timesCoinsGiven"], 1);
    EXPECT_EQ(dump["randomCoinReward"], 25);
    EXPECT_EQ(dump["newSecret"], 0);
    EXPECT_EQ(dump["allSecretsFound"], false);
    // The layout is drawn at random, so only its type can be checked.
    EXPECT_TRUE(dump["prizeWheelIndex"].is_number_integer());
    EXPECT_EQ(dump["bankText"], Label(kBankText));
}

}  // namespace
