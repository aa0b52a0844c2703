// The results screen in the board scene: recording a first win, the reward and its flowers,
// the done-count, advert pacing on the buttons, next and replay, repeated wins and test plays.
#include "game/board/Hint_AdManager.h"
#include "game/localisation/LocalisationSystem.h"
#include "tests/game/results/ResultsFixture.h"

using namespace engine;
using namespace game_scene;
using resultstest::ResultsTest;
using resultstest::Straight;

namespace {

// Adds two probes to the shared fixture: one collects objects that may exist for only part of a
// wait, the other reads a button's picture by its sprite key. The tests write a small level, open
// it, win it and then step time, so most expectations hold only at their own place in that order.
class ResultsScreen : public ResultsTest {
protected:
    // Runs `seconds` frame by frame, noting every golden flower that exists on some frame.
    std::set<InstanceId> WatchFlowers(double seconds, std::set<InstanceId> seen = {}) {
        // Adding a half rounds to the nearest frame, so a product falling just under a whole
        // number does not lose one: 2.2 s gives 132 frames.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int f = 0; f < frames; ++f) {
            Run("frames 1");
            // Looking after every frame catches flowers that are gone by the end of the wait. The
            // set holds instance ids, so a flower seen on many frames still counts once.
            Engine::Get().VisitAllObjects([&](GameObject& o) {
                if (o.name == std::string(kGoldenFlower) + "(Clone)")
                    seen.insert(o.GetInstanceID());
            });
        }
        // Passing this set back in as `seen` continues one count over several waits.
        return seen;
    }
    // Comparing sprite keys tells which picture is on the button, whether or not it can be
    // pressed. The button must carry a UIImage.
    std::string Picture(const std::string& button) {
        return ButtonNamed(button)->GetComponent<UIImage>()->sprite.key;
    }
};

// Follows one first win through two stages: data and save file are complete as soon as the pop-up
// shows, while the bank label and the buttons catch up over the next 2.25 s. Levels are numbered
// from 1 and results from 0, so block 2 level 3 is entry [1][2].
TEST_F(ResultsScreen, FirstWinOfBlockTwoLevelThreeRecordsPaysAndFinishesTheScreen) {
    WriteLevel(2, 3, {"S...E"});
    GameDataControl& gd = Data();
    CreateBoard& board = Open(0, 2, 3);
    // Taken after opening and before the win, so the checks below measure only what this win adds.
    const int coins = gd.coinsTotal, earned = gd.coinsEarned, solved = gd.profile_puzzlesSolved;
    const std::string bankBefore = Label(kBankText);
    EXPECT_EQ(bankBefore, std::to_string(coins));
    RecordSounds({"Bell"});

    WinAndWaitForResults(Straight(5));
    EXPECT_TRUE(Shown(kResultsPopUp));
    EXPECT_EQ(gd.all_level_results[1][2], 1);
    EXPECT_TRUE(Logged("BlockIndex 1 LevelIndex 2 Results updated to 1."));
    EXPECT_EQ(gd.coinsTotal, coins + 25);
    EXPECT_EQ(gd.coinsEarned, earned + 25);
    EXPECT_TRUE(Logged("Adding 25 coins to playerData."));
    EXPECT_TRUE(Logged("New coinsTotal = " + std::to_string(coins + 25)));
    EXPECT_EQ(gd.profile_puzzlesSolved, solved + 1);
    EXPECT_EQ(board.timesCoinsGiven, 1);
    // Reads the record back from the file, so a win held only in memory would not pass.
    PlayerData saved = SavedRecord();
    EXPECT_EQ(saved.all_level_results[1][2], 1) << "the win is in the file";
    EXPECT_EQ(saved.coinsTotal, coins + 25);
    EXPECT_EQ(saved.profile_puzzlesSolved, solved + 1);
    EXPECT_EQ(Label(kBankText), bankBefore) << "the bank counts up as the flowers land";
    // Searching from position 0 only makes this a test for a prefix, which leaves the words after
    // the count free. The space in the prefix keeps "1/100" from matching.
    EXPECT_EQ(Label("LevelsCompletedText").rfind("1/10 ", 0), 0u) << Label("LevelsCompletedText");
    EXPECT_FLOAT_EQ(board.progressGreenArea->fillAmount(), 0.1f);
    EXPECT_EQ(Label("CurrentLevelText"),
              LocalisationSystem::GetLocalisedValue("resultMenu_level") + " 3");

    // Stops at 2.2 s, just short of the 2.25 s wait for 25 coins, so the checks below can still
    // find the buttons off although all the coins have landed.
    std::set<InstanceId> flowers = WatchFlowers(2.2);
    EXPECT_EQ(flowers.size(), 25u) << "one golden flower per coin";
    const std::vector<double> bells = PlayTimes("Bell");
    ASSERT_GE(bells.size(), 3u) << "a bell rings now and then as the flowers appear";
    EXPECT_LT(bells.size(), 25u) << "but not for every flower";
    // The small allowance absorbs rounding in the recorded times; the rule is at least 0.06 s
    // between two bells.
    for (size_t i = 1; i < bells.size(); ++i) EXPECT_GE(bells[i] - bells[i - 1], 0.06 - 1e-6);
    EXPECT_EQ(Label(kBankText), std::to_string(coins + 25)) << "every flower has reached the bank";
    EXPECT_FALSE(Shown(kPlayAdButton));
    EXPECT_FALSE(Usable(kNextButton));
    EXPECT_FALSE(Usable(kReplayButton));
    // Moves from 2.2 s to 2.3 s, across the 2.25 s mark.
    Step(0.1);
    EXPECT_TRUE(Shown(kPlayAdButton)) << "the advert button after 2.25 s";
    EXPECT_TRUE(Usable(kNextButton)) << "the buttons after 2.25 s";
    EXPECT_TRUE(Usable(kReplayButton));
    EXPECT_FALSE(Shown(kAdText));
}

// Level 10 ends its block, so the win first raises the session's count from 2 to 3 and the results
// screen then lowers it to 2 again.
TEST_F(ResultsScreen, LastLevelOfABlockLeadsToTheMenuAndDoesNotCountForAdverts) {
    // A stand-in for the menu scene: only which scene is asked for matters here.
    Engine::Get().RegisterScene("Menu_Level", 1, [] { GameObject::Create("MenuStandIn"); });
    WriteLevel(3, 10, {"S...E"});
    CreateBoard& board = Open(0, 3, 10);
    PlayerPrefs::SetInt("puzzlesCompletedThisSession", 2);
    // Drags directly instead of using the waiting helper, because the count of 3 can only be read
    // between the win and the results screen.
    Run("drag " + Straight(5));
    EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), 3) << "the win counts at first";
    // The road is empty because the win has already been made; only the wait for the pop-up is
    // left.
    WinAndWaitForResults("");
    EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), 2) << "and is taken back";
    EXPECT_EQ(Picture(kNextButton), board.nextButton_mainMenu.key);
    Step(2.3);
    Run("click " + std::string(kNextButton));
    EXPECT_EQ(LevelManager::levelManager->level, 10) << "no next level in this block";
    // The level number is checked straight after the click, but the new scene is looked for only
    // after a frame has run.
    Run("frames 1");
    EXPECT_EQ(Engine::Get().activeScene().name(), "Menu_Level");
    EXPECT_NE(FindGameObject("MenuStandIn"), nullptr);
}

// Level 3 is five squares wide and level 4 is six, so the board's width proves which level was
// really loaded, apart from what the level manager says. Replay is tried first, which also turns
// the second win into a repeated one.
TEST_F(ResultsScreen, NextGoesToTheFollowingLevelAndReplayToTheSameOne) {
    WriteLevel(2, 4, {"S....E"});
    WriteLevel(2, 3, {"S...E"});
    Open(0, 2, 3);
    WinAndWaitForResults(Straight(5));
    Step(2.3);
    EXPECT_EQ(Ads().listenerCount(), 2) << "the hint and spin-again buttons listen";
    Run("click " + std::string(kReplayButton));
    // Gives the scene change time to finish. From here the board is fetched anew with Board(),
    // since the one that Open returned belonged to the earlier scene.
    Run("step 1.5");
    EXPECT_EQ(Ads().listenerCount(), 1)
        << "both stop with their board; the new hint button listens";
    EXPECT_EQ(LevelManager::levelManager->level, 3);
    EXPECT_EQ(Board().gameBoardWidth, 5) << "the same level on a fresh board";
    EXPECT_EQ(Board().timesCoinsGiven, 0);

    WinAndWaitForResults(Straight(5));
    // A tenth of a second is enough because the first win is already on record; a first win would
    // keep the buttons off for 2.25 s.
    Step(0.1);
    EXPECT_TRUE(Usable(kNextButton)) << "a repeated win enables the buttons at once";
    Run("click " + std::string(kNextButton));
    Run("step 1.5");
    EXPECT_EQ(LevelManager::levelManager->level, 4);
    EXPECT_EQ(Board().gameBoardWidth, 6);
    EXPECT_EQ(Engine::Get().activeScene().name(), "Game");
}

// The ten daily results share one list: entries 0 to 4 are the easy half and 5 to 9 the hard half.
// Hard level 2 is therefore entry 5 + 1 = 6, while the log names it by its index within the half,
// 1.
TEST_F(ResultsScreen, DailyHardLevelTwoRecordsItsEntryAndCountsTheHardHalf) {
    WriteDailyHard(0, {"S...E"});
    GameDataControl& gd = Data();
    gd.daily_hardLevel_Indexes[1] = 0;
    // Clearing the list makes the count predictable. With the easy half then won, counting both
    // halves would give 7 wins, whereas the hard half alone gives 2 of 5, a fill of 0.4.
    std::fill(gd.daily_level_results.begin(), gd.daily_level_results.end(), 0);
    for (int i = 0; i < 5; ++i) gd.daily_level_results[i] = 1;  // the easy half, all won
    gd.daily_level_results[5] = 1;                              // hard level 1
    CreateBoard& board = Open(1, 2, 2);
    WinAndWaitForResults(Straight(5));
    EXPECT_EQ(gd.daily_level_results[6], 1);
    EXPECT_TRUE(Logged("Daily Puzzle Hard Block Level 1 Results updated to 1."));
    EXPECT_EQ(Label("LevelsCompletedText").rfind("2/5 ", 0), 0u) << Label("LevelsCompletedText");
    EXPECT_FLOAT_EQ(board.progressGreenArea->fillAmount(), 0.4f);
    EXPECT_FALSE(Shown(kSecretFlowerGroup)) << "daily levels have no flower";
    EXPECT_EQ(SavedRecord().daily_level_results[6], 1);
}

// The result is set to 1 beforehand, so this win changes no coins, solved count or file. The
// buttons are still off on the frame the pop-up appears and come on one frame later.
TEST_F(ResultsScreen, RepeatedWinPaysNothingAndEnablesTheButtonsOnTheNextFrame) {
    WriteLevel(2, 3, {"S...E"});
    GameDataControl& gd = Data();
    gd.all_level_results[1][2] = 1;
    Open(0, 2, 3);
    const int coins = gd.coinsTotal, solved = gd.profile_puzzlesSolved;
    WinAndWaitForResults(Straight(5));
    EXPECT_TRUE(Logged("You have already beat this level."));
    EXPECT_EQ(gd.coinsTotal, coins);
    EXPECT_EQ(gd.profile_puzzlesSolved, solved);
    EXPECT_EQ(CountLogged("Saved Player Data To Local File"), 0) << "nothing saved";
    EXPECT_EQ(Board().randomCoinReward, 0);
    EXPECT_FALSE(Usable(kNextButton));
    Run("frames 1");
    EXPECT_TRUE(Usable(kNextButton));
    EXPECT_TRUE(Usable(kReplayButton));
    EXPECT_TRUE(Shown(kAdText));
    EXPECT_EQ(Label(kAdText),
              LocalisationSystem::GetLocalisedValue("resultsMenu_alreadyCompleted"));
    // Waits well past the 2.25 s at which a first win would show its advert button, so a late one
    // would be caught too.
    Step(5);
    EXPECT_FALSE(Shown(kPlayAdButton)) << "no advert on a repeated win";
    EXPECT_EQ(CountObjects(std::string(kGoldenFlower) + "(Clone)"), 0);
}

// The advert pictures need three things at once: being online, a threshold above zero, and a
// count, this win included, that the threshold divides. So 6/3 announces one, 5/3 leaves a
// remainder of 2 and does not, and 6/0 must be turned down without dividing by zero.
TEST_F(ResultsScreen, ButtonsAnnounceAnAdvertAtMultiplesOfTheThresholdWhenOnline) {
    struct Case {
        int counter;
        int threshold;
        bool online;
        bool withAd;
    };
    WriteLevel(2, 3, {"S...E"});
    for (Case c : std::vector<Case>{{6, 3, true, true},
                                    {5, 3, true, false},
                                    {6, 3, false, false},
                                    {1, 6, true, false},
                                    {6, 6, true, true},
                                    {6, 0, true, false}}) {
        // Drops the messages of earlier rounds, so that a search of the log in this round cannot
        // match an old win.
        Debug::ClearCaptured();
        online = c.online;
        CreateBoard& board = Open(0, 2, 3);
        // Replaces the board's hint button with a bare one whose threshold the case sets; the
        // results screen gets the threshold from the button in this field.
        GameObject* hint = GameObject::Create("HintButton");
        hint->AddComponent<Hint_AdManager>()->puzzleCompleteThreshold = c.threshold;
        board.hintButton = hint;
        PlayerPrefs::SetInt("puzzlesCompletedThisSession", c.counter - 1);  // the win adds one
        WinAndWaitForResults(Straight(5));
        const std::string what = std::to_string(c.counter) + "/" + std::to_string(c.threshold) +
                                 (c.online ? " online" : " offline");
        // Comparing with withAd checks both directions: the advert picture must appear when due
        // and stay away otherwise.
        EXPECT_EQ(Picture(kNextButton) == board.nextButton_withAd.key, c.withAd) << what;
        EXPECT_EQ(Picture(kReplayButton) == board.replayButton_withAd.key, c.withAd) << what;
    }
}

// The threshold lives on the hint button, so without one there is nothing to divide the count by,
// and both buttons keep their ordinary pictures even as the win brings the count to 6.
TEST_F(ResultsScreen, WithoutAHintButtonTheButtonsKeepTheirPictures) {
    WriteLevel(2, 3, {"S...E"});
    CreateBoard& board = Open(0, 2, 3);
    Destroy(board.hintButton.get());
    // The field is cleared as well as the object destroyed, so the board sees at once that it has
    // no hint button.
    board.hintButton = nullptr;
    PlayerPrefs::SetInt("puzzlesCompletedThisSession", 5);
    WinAndWaitForResults(Straight(5));
    EXPECT_EQ(Picture(kNextButton), board.nextButton_nextLevel.key);
    EXPECT_EQ(Picture(kReplayButton), board.replayButton_replayLevel.key);
}

// The trial level has secret 3 on its straight road, so one win offers both a result and a secret
// to record. Neither may reach the data, the coins or the save file.
TEST_F(ResultsScreen, TestPlayOfALevelFileRecordsNothing) {
    GameDataControl& gd = Data();
    std::filesystem::path file = dir / "trial.png";
    Save(file, {"S.3.E"});
    // The level file is chosen before the board opens; block 2 level 3 then only names the entries
    // that must stay untouched.
    Run("level " + file.string());
    CreateBoard& board = Open(0, 2, 3);
    const int coins = gd.coinsTotal;
    WinAndWaitForResults(Straight(5));
    EXPECT_TRUE(Logged("Test play of " + file.string() + ": the win is not recorded."));
    EXPECT_TRUE(Logged("Test play of " + file.string() + ": secret 3 is not recorded."));
    EXPECT_EQ(gd.all_level_results[1][2], 0);
    EXPECT_EQ(gd.blockSecretsUnlocked[0][2], 0);
    EXPECT_EQ(gd.coinsTotal, coins);
    EXPECT_EQ(board.newSecret, 0);
    EXPECT_EQ(CountLogged("Saved Player Data To Local File"), 0);
    Run("frames 1");
    EXPECT_TRUE(Usable(kNextButton)) << "the screen finishes as for a level already won";
}

// The opening title may be any of the six, yet the first tap shows title 0 whichever was up. Seven
// taps are needed to see the turn wrap: tap 6 shows title 6 % 6 = 0 again.
TEST_F(ResultsScreen, TheTitleIsOneOfSixAndATapShowsTheNextInTurn) {
    WriteLevel(2, 3, {"S...E"});
    Open(0, 2, 3);
    WinAndWaitForResults(Straight(5));
    std::vector<std::string> titles;
    for (int i = 0; i < 6; ++i)
        titles.push_back(
            LocalisationSystem::GetLocalisedValue("resultMenu_Title_" + std::to_string(i)));
    EXPECT_NE(std::find(titles.begin(), titles.end(), Label(kResultsTitle)), titles.end());
    for (int tap = 0; tap < 7; ++tap) {
        Run("click " + std::string(kResultsTitle));
        EXPECT_EQ(Label(kResultsTitle), titles[tap % 6]) << "tap " << tap;
    }
}

// The table has steps. Rewards of zero or less wait 1.5 s; 1 to 40 wait 2 s plus 0.01 s a coin, so
// 25 gives 2.25; from 41 to 101 it is 0.015 s a coin, so 41 gives 2.615. From 102 on the wait
// stays at 4.775 s. The cases sit on both sides of each step.
TEST_F(ResultsScreen, WaitTimeFollowsTheRewardTable) {
    struct Case {
        int reward;
        float seconds;
    };
    for (Case c : std::vector<Case>{{0, 1.5f},
                                    {-5, 1.5f},
                                    {1, 2.01f},
                                    {25, 2.25f},
                                    {40, 2.4f},
                                    {41, 2.615f},
                                    {55, 2.825f},
                                    {75, 3.125f},
                                    {100, 3.5f},
                                    {101, 3.515f},
                                    {102, 4.775f},
                                    {500, 4.775f}})
        EXPECT_NEAR(CreateBoard::RewardWaitTime(c.reward), c.seconds, 1e-5) << c.reward;
}

}  // namespace
