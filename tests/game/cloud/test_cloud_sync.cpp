// Cloud sync through the real service: the sync rule after a login, the install with its scene
// reload, the refusal of a damaged copy, and the uploads on pause and quit.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/game/cloud/CloudFixture.h"

namespace {

using cloudtest::CloudTest;
using cloudtest::FreshValues;
using cloudtest::json;

using CloudSync = CloudTest;

// The local record of a player with some progress.
PlayerData LocalRecord(int coinsEarned) {
    // Coins earned and total start equal because nothing is spent yet. Only level 0 of block 0 is
    // won, so a test can look at a later level of that block to see which copy stands.
    PlayerData d = PlayerData::Initial();
    d.coinsEarned = coinsEarned;
    d.coinsTotal = coinsEarned;
    d.all_level_results[0][0] = 1;
    d.profile_puzzlesSolved = 1;
    return d;
}

// The server's copy: more levels won, so an install shows.
std::string RemoteString(int coinsEarned, int timePlayed) {
    // The three coin fields agree with each other: 900 earned gives 100 spent and 800 left. Ten
    // wins in block 0 include level 5, which LocalRecord leaves unset.
    GameDataValues v = FreshValues(timePlayed);
    v.coinsEarned = coinsEarned;
    v.coinsTotal = coinsEarned - 100;
    v.coinsSpent = 100;
    v.all_level_results[0] = std::vector<int>(10, 1);
    v.profile_puzzlesSolved = 10;
    return WriteGameDataString(v);
}

// One row of the sync rule: what both sides hold before the login, and what must be seen after it.
struct SyncCase {
    const char* what;
    int remoteCoins, localCoins, remoteTime, localTime;
    // True when the server's copy must replace the local record.
    bool installs;
    // The log line that names the branch taken. It tells the tie on coins and time apart from a
    // plain local win, though both keep the local data.
    const char* verdict;
};

TEST_F(CloudSync, TheFirstDeviceLoginKeepsTheCopyWithMoreCoinsThenMoreTimePlayed) {
    // Coins are compared first and time played only breaks a tie: 900 against 850 wins even with
    // 100 against 5000 in time. The time cases differ by a single second, and a full tie falls to
    // the local side.
    const SyncCase cases[] = {
        {"more coins on the server, more time here", 900, 850, 100, 5000, true,
         "PlayFabs has more coins earned"},
        {"more coins here", 850, 900, 5000, 100, false, "Local has more coins earned"},
        {"equal coins, a second more on the server", 850, 850, 4000, 3999, true,
         "Playfabs has more time played"},
        {"equal coins, a second more here", 850, 850, 3999, 4000, false,
         "Local has more time played"},
        {"equal coins and time", 850, 850, 4000, 4000, false,
         "Playfabs and Local have the same ammount of coins earned and time played keeping "
         "local data"},
    };
    int n = 0;
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.what);
        Boot("case" + std::to_string(n++));  // a device of its own for each case
        // The save, the stored time and the server's copy must all be in place before LoadHolder,
        // because the login and the sync run while it loads.
        WriteSave(LocalRecord(c.localCoins));
        engine::PlayerPrefs::SetFloat("timePlayed", static_cast<float>(c.localTime));
        PutOnServer(DeviceId(), RemoteString(c.remoteCoins, c.remoteTime));
        // The log and the build count are cleared for each case, or a verdict logged by an earlier
        // case would satisfy this one.
        engine::Debug::ClearCaptured();
        holderBuilds = 0;

        LoadHolder();

        EXPECT_TRUE(Logged("FirstTimeCheck"));
        EXPECT_TRUE(Logged("Retreived Data from Playfabs is different"));
        EXPECT_TRUE(Logged(c.verdict));
        EXPECT_EQ(Owner().coinsEarned, c.installs ? c.remoteCoins : c.localCoins);
        // Level 5 is won only in the server's copy, so this shows that the level results came
        // along and not just the coins.
        EXPECT_EQ(Owner().all_level_results[0][5], c.installs ? 1 : 0);
        // An install saves and reloads the scene; keeping the local data touches nothing.
        EXPECT_EQ(holderBuilds, c.installs ? 2 : 1);
        EXPECT_EQ(Logged("Saved Player Data To Local File"), c.installs);
        if (c.installs) {
            // After an install the timer stands at the copy's time plus the engine's running
            // clock, so the seconds of this run are added to the server's figure and not to the
            // old local one.
            EXPECT_NEAR(PlayTimerMechanics::instance->currentTimePlayed,
                        c.remoteTime + engine::Time::timeAsDouble(), 0.01);
            EXPECT_EQ(engine::PlayerPrefs::GetInt("firstTimePlayFabLogin"), 1);
        }
        // A sync that found data starts the daily reward's countdown, whichever copy stays.
        EXPECT_EQ(engine::PlayerPrefs::GetString("_timer"), "Standby");
        // Each case boots an engine of its own, so the one in use is shut down before the next
        // Boot.
        Shutdown();
    }
}

TEST_F(CloudSync, AnEqualCopyInstallsNothingAndReloadsNothing) {
    Boot();
    WriteSave(LocalRecord(850));
    engine::PlayerPrefs::SetFloat("timePlayed", 3999);
    // The local string as the game writes it, 2 frames into the run.
    GameDataValues local = FreshValues(3999);
    // Every value that LocalRecord(850) sets is repeated here, because one differing field would
    // make the two strings unequal and start the comparison of coins and time.
    local.coinsEarned = local.coinsTotal = 850;
    local.all_level_results[0][0] = 1;
    local.profile_puzzlesSolved = 1;
    PutOnServer(DeviceId(), WriteGameDataString(local));

    LoadHolder();

    EXPECT_TRUE(Logged("Retreived Tollgrove GameData from Playfab"));
    // Equality is settled before the sync rule, so there is no install, no save and no second
    // build of the holder.
    EXPECT_TRUE(Logged("Retreived Data from Playfabs is the same as local."));
    EXPECT_FALSE(Logged("Retreived Data from Playfabs is different"));
    EXPECT_EQ(holderBuilds, 1);
    EXPECT_FALSE(Logged("Saved Player Data To Local File"));
}

TEST_F(CloudSync, NoCopyOnTheServerLeavesTheDailyRewardAlone) {
    Boot();
    LoadHolder();
    // The login must have succeeded, or the missing timer key below would only show that no sync
    // was tried.
    EXPECT_TRUE(Controller().loginStatus);
    EXPECT_TRUE(Logged("No Tollgrove Game Data on Playfab"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("_timer"));
}

TEST_F(CloudSync, AStoredDailyRewardStateIsNotReplacedBySyncing) {
    Boot();
    // The key exists before the sync. A device without it gets "Standby" from a sync that finds
    // data, as the first test shows, while a stored state has to stay as it is.
    engine::PlayerPrefs::SetString("_timer", "");
    PutOnServer(DeviceId(), RemoteString(900, 10));
    LoadHolder();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("_timer"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("_timer"), "");
}

TEST_F(CloudSync, AnInstallTakesTheNameUnlessItIsNoneAndEquipsTheCopysTheme) {
    Boot();
    engine::PlayerPrefs::SetString("USERNAME", "Rosa");
    GameDataValues v = FreshValues(10);
    // More coins than a new local record has, so the sync rule picks the copy and the install
    // runs.
    v.coinsEarned = 900;
    // In this list 1 marks an owned theme and 2 the equipped one. The 2 stands at index 1, which
    // is the active index expected below.
    v.themes = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutOnServer(DeviceId(), WriteGameDataString(v));  // with the name "none"

    LoadHolder();

    // The checks that follow mean something only if the copy really was installed, so the test
    // stops here otherwise.
    ASSERT_TRUE(Logged("PlayFabs has more coins earned"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("USERNAME"), "Rosa");
    EXPECT_EQ(Owner().themes, v.themes);
    EXPECT_EQ(ThemeManager::TM->activeThemeIndex, 1);

    // A copy with a name gives it to this device.
    v.userName = "Rosa_2";
    // This goes straight to the install step, with no server and no comparison, to try the name
    // rule alone.
    EXPECT_TRUE(Owner().LoadStringIntoGameData(WriteGameDataString(v)));
    EXPECT_EQ(engine::PlayerPrefs::GetString("USERNAME"), "Rosa_2");
}

TEST_F(CloudSync, TutorialFlagsTravelInField8) {
    Boot();
    // The two flags get opposite values so that swapped digits would show. The menu tutorial is
    // the first digit of the field, which gives "100".
    engine::PlayerPrefs::SetInt("MainMenuTutorial", 1);
    engine::PlayerPrefs::SetInt("FirstTutorialComplete", 0);
    LoadHolder();
    EXPECT_EQ(GameDataFields(Owner().MakeLocalGameDataString())[8], "100");

    GameDataValues v = FreshValues(10);
    // The way back uses the reverse values, so both stored flags have to change for the test to
    // pass.
    v.mainMenuTutorial = 0;
    v.firstTutorialComplete = 1;
    ASSERT_TRUE(Owner().LoadStringIntoGameData(WriteGameDataString(v)));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MainMenuTutorial"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTutorialComplete"), 1);
}

TEST_F(CloudSync, TimePlayedIsRoundedHalvesToEven) {
    Boot();
    LoadHolder();
    // Both halves are exact in a float. 124.5 going to 124 rules out rounding halves up, and 125.5
    // going to 126 rules out cutting the fraction off.
    PlayTimerMechanics::instance->currentTimePlayed = 124.5f;
    EXPECT_EQ(GameDataFields(Owner().MakeLocalGameDataString())[7], "124");
    PlayTimerMechanics::instance->currentTimePlayed = 125.5f;
    EXPECT_EQ(GameDataFields(Owner().MakeLocalGameDataString())[7], "126");
}

TEST_F(CloudSync, ADamagedCopyIsLoggedAndTheLocalDataStays) {
    Boot();
    WriteSave(LocalRecord(850));
    // The service checks the string's shape but not the lengths the game indexes: five blocks
    // where the game keeps 21 gets through to the game.
    GameDataValues v = FreshValues(10);
    // With 5000 coins against 850 this copy would win the comparison, so the local data can only
    // stay because the copy is refused.
    v.coinsEarned = 5000;
    v.blocksUnlocked = {1, 1, 1, 1, 1};
    PutOnServer(DeviceId(), WriteGameDataString(v));
    // The save file's bytes are kept from before the load, to prove later that the refusal wrote
    // nothing.
    const std::string saved = cloudtest::ReadFileOrEmpty(SaveFile());

    LoadHolder();

    EXPECT_TRUE(Logged("Retreived Data from Playfabs is different"));
    EXPECT_FALSE(Logged("PlayFabs has more coins earned"));
    bool reported = false;
    // The entry must be at error level and name both the field and the count found, so the two are
    // matched on the same entry.
    for (const auto& e : engine::Debug::Captured())
        reported = reported || (e.level == engine::LogLevel::Error &&
                                e.text.find("field 9 has 5 entries") != std::string::npos);
    EXPECT_TRUE(reported);
    EXPECT_EQ(Owner().coinsEarned, 850);
    EXPECT_EQ(Owner().blocksUnlocked.size(), 21u);
    EXPECT_EQ(holderBuilds, 1);
    EXPECT_EQ(cloudtest::ReadFileOrEmpty(SaveFile()), saved);

    // Installed directly (as after a recovery), a short string changes nothing either.
    const std::string good = Owner().MakeLocalGameDataString();
    // The last 30 characters are the 20 theme digits and 10 of the 12 characters of the closing
    // name marker, so the string ends inside the marker.
    EXPECT_FALSE(Owner().LoadStringIntoGameData(good.substr(0, good.size() - 30)));
    EXPECT_EQ(Owner().coinsEarned, 850);
}

TEST_F(CloudSync, PausingUploadsTheStringAndTheStatisticsResumingDoesNot) {
    Boot();
    PlayerData d = LocalRecord(900);
    d.coinsSpent = 300;
    d.coinsTotal = 600;
    // All four flags of one block are set, yet the Flowers statistic expected below is 1 and not
    // 4.
    d.blockSecretsUnlocked[2] = {1, 1, 1, 1, 2, 4, 6, 8};
    d.themes[0] = 1;
    d.themes[3] = 2;
    WriteSave(d);
    // These counters live in the preferences and not in the save, and the upload gathers both into
    // one set of statistics.
    engine::PlayerPrefs::SetInt("FreeCoinsCounter", 4);
    engine::PlayerPrefs::SetInt("HintsUsed", 2);
    engine::PlayerPrefs::SetInt("WheelSpins", 3);
    engine::PlayerPrefs::SetFloat("timePlayed", 40.5f);
    LoadHolder();

    // The resume comes first, while the server is still empty. After a pause its copy would hide a
    // wrong upload made here.
    engine->DeliverPause(false);
    WaitForBackend();
    EXPECT_EQ(OnServer(DeviceId()), "");

    engine->DeliverPause(true);
    // The upload on pause runs in the background, so the server is read only after the wait.
    WaitForBackend();
    EXPECT_TRUE(Logged("Player GameData Updated on Playfabs"));
    EXPECT_EQ(OnServer(DeviceId()), Owner().MakeLocalGameDataString());
    const json stats = StatisticsOnServer(DeviceId());
    EXPECT_EQ(stats["Coins_Earned"]["value"], 900);
    EXPECT_EQ(stats["Coins_Spent"]["value"], 300);
    EXPECT_EQ(stats["Coins_Total"]["value"], 600);
    EXPECT_EQ(stats["Flowers"]["value"], 1);
    EXPECT_EQ(stats["Free_Coins"]["value"], 4);
    EXPECT_EQ(stats["Hints_Used"]["value"], 2);
    EXPECT_EQ(stats["Puzzles_Solved"]["value"], 1);
    EXPECT_EQ(stats["Wheel_Spins"]["value"], 3);
    // An equipped theme counts as owned too: one entry of 1 and one of 2 make two.
    EXPECT_EQ(stats["Themes_Owned"]["value"], 2);
    // The owner hears the pause before the timer in this scene: 40.5 stored, halves to even.
    EXPECT_EQ(stats["Time_Played"]["value"], 40);
    EXPECT_FALSE(Logged("Saved Player Data To Local File"));
}

TEST_F(CloudSync, QuittingUploadsBeforeTheQuitReturns) {
    Boot();
    WriteSave(LocalRecord(777));
    LoadHolder();
    // Unlike the pause test there is no wait before the server is read, so the quit itself has to
    // finish the upload.
    engine->DeliverQuit();
    // No frame runs after a quit: the copy is on the server already.
    EXPECT_EQ(OnServer(DeviceId()), Owner().MakeLocalGameDataString());
    EXPECT_TRUE(Logged("Player GameData Updated on Playfabs"));
    engine->DeliverQuit();  // the program's own quit notice after the driver's
    // The second quit must not upload again, so the count stays at one.
    EXPECT_EQ(CountLogged("Player GameData Updated on Playfabs"), 1);
}

TEST_F(CloudSync, WithoutALoginNothingIsUploaded) {
    Boot();
    // The connection is cut before LoadHolder because the login is tried during the load.
    engine::Reachability::ForceOffline(true);
    LoadHolder();
    EXPECT_FALSE(Controller().loginStatus);
    EXPECT_TRUE(Logged("Login Mobile Failure"));
    engine->DeliverPause(true);
    WaitForBackend();
    EXPECT_TRUE(Logged("Player GameData not uploaded: not logged in to the back end"));
    engine::Reachability::ForceOffline(false);
    EXPECT_EQ(OnServer(DeviceId()), "");
}

TEST_F(CloudSync, RecoveryLoadsTheCopyWithoutComparing) {
    Boot();
    // By the sync rule 5000 local coins would beat the server's 900, so ending at 900 proves that
    // recovery skips the comparison.
    WriteSave(LocalRecord(5000));
    PutOnServer(DeviceId(), RemoteString(900, 10));
    engine::PlayerPrefs::SetInt("firstTimePlayFabLogin", 1);  // no sync at start
    LoadHolder();
    ASSERT_EQ(Owner().coinsEarned, 5000);

    Owner().GetPlayFabGameDataAndLoad();
    WaitForBackend();
    EXPECT_EQ(Owner().coinsEarned, 900);
    EXPECT_FALSE(Logged("Retreived Data from Playfabs is different"));
    // Recovery does not start the daily reward's countdown, which a sync that found data would do.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("_timer"));
}

}  // namespace
