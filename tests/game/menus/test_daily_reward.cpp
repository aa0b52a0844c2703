// Tests of the daily reward against the local time source: claiming, the stored claim time,
// a new day, a countdown resumed, a countdown run out too early, and the flower bonus.
#include "engine/ui/Button.h"
#include "game/menus/DailyReward.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/game/profile/SaveFiles.h"

namespace testmenu {
namespace {

using engine::Debug;
using engine::PlayerPrefs;

TEST(TimeSource, TheDateHeaderIsReadExactly) {
    auto t = TimeManager::ParseHttpDate("Thu, 17 Dec 2026 10:04:59 GMT");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, (LocalDateTime{2026, 12, 17, 10, 4, 59}));
    for (const char* wrong : {"Fri, 17 Dec 2026 10:04:59 GMT",  // not that date's day
                              "Thu, 17 Dec 2026 10:04:59 UTC", "Thu, 7 Dec 2026 10:04:59 GMT",
                              "Thu, 17 dec 2026 10:04:59 GMT", "Thu, 31 Nov 2026 10:04:59 GMT",
                              "Thu, 17 Dec 2026 24:00:00 GMT", ""})
        EXPECT_FALSE(TimeManager::ParseHttpDate(wrong)) << wrong;
    GameOptions options;
    options.deviceZoneOffset = -5 * 3600;
    GameOptions::Use(&options);
    EXPECT_EQ(TimeManager::UtcToLocal({2027, 1, 1, 3, 0, 0}),
              (LocalDateTime{2026, 12, 31, 22, 0, 0}));
    GameOptions::Use(nullptr);
    EXPECT_EQ(TimeManager::FormatTimeData({2021, 3, 7, 9, 5, 0}), "03-07-2021/09:05:00");
}

TEST(TimeSource, ClaimDatesCompareYearFirst) {
    EXPECT_LT(DailyReward::CompareDateNumbers(12312021, 1012022), 0);
    EXPECT_GT(DailyReward::CompareDateNumbers(1012022, 12312021), 0);
    EXPECT_EQ(DailyReward::CompareDateNumbers(3072021, 3072021), 0);
    EXPECT_LT(DailyReward::CompareDateNumbers(3072021, 3082021), 0);
    EXPECT_EQ(DailyReward::CountdownText(5 * 3600 + 3 * 60 + 9.7), "05:03:09");
    EXPECT_EQ(DailyReward::ParseTimeOfDay("23:59:59"), 86399);
    EXPECT_EQ(DailyReward::ParseTimeOfDay("Standby"), -1);
}

TEST_F(MenuTest, AFreshInstallClaimsAtOnceAndCountsDownFromTheFetchedTime) {
    OpenMenu();
    auto reward = Menu()["reward"];
    EXPECT_TRUE(reward["tappable"]);
    EXPECT_TRUE(reward["alert"]);
    EXPECT_EQ(reward["amount"], "100");

    ASSERT_TRUE(engine::Button::ClickByName("FreeCoinsButton"));
    EXPECT_TRUE(Logged("Daily Reward Claim Button Clicked"));
    EXPECT_TRUE(Logged("YOU Received 100 Coins"));
    EXPECT_EQ(PlayerPrefs::GetString("_timer"), "Standby");
    EXPECT_EQ(PlayerPrefs::GetInt("FreeCoinsCounter"), 1);
    EXPECT_FALSE(Menu()["reward"]["tappable"]);

    Run("network wait");
    EXPECT_EQ(PlayerPrefs::GetString("_timer"), "10:00:00");
    EXPECT_EQ(PlayerPrefs::GetInt("_date"), 12172026);
    Run("step 1.5");
    reward = Menu()["reward"];
    EXPECT_TRUE(reward["counting"]);
    EXPECT_FALSE(reward["tappable"]);
    EXPECT_EQ(reward["label"].get<std::string>().substr(0, 5), "05:59");
    // Ten payments of a tenth of the reward, one every fifth of the 50 flowers.
    EXPECT_EQ(CountLogged("10 coins added to PlayerData."), 10);
    EXPECT_EQ(Gd().coinsTotal, 100);
    EXPECT_EQ(Gd().coinsEarned, 100);
}

TEST_F(MenuTest, AStoredClaimIsJudgedByTheFetchedDate) {
    struct Case {
        const char* timer;
        int date;
        const char* server;
        const char* verdict;
        bool available;
    };
    const Case cases[] = {
        // Claimed on new year's eve, opened on new year's day: the year decides.
        {"23:00:00", 12312026, "Fri, 01 Jan 2027 08:00:00 GMT", "Day has passed", true},
        // The same day after the whole period.
        {"08:00:00", 12172026, "Thu, 17 Dec 2026 14:30:00 GMT", "Same Day - configuring now", true},
        // A claim dated after today waits for the date to catch up.
        {"08:00:00", 12182026, "Thu, 17 Dec 2026 10:00:00 GMT", "error with date", false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString("_timer", c.timer);
        PlayerPrefs::SetInt("_date", c.date);
        server->SetDate(c.server);
        Debug::ClearCaptured();
        OpenMenu();
        EXPECT_TRUE(Logged(c.verdict)) << c.server;
        auto reward = Menu()["reward"];
        EXPECT_EQ(reward["tappable"], c.available) << c.server;
        if (c.available) {
            EXPECT_EQ(reward["label"], "Free") << c.server;
        }
    }
}

TEST_F(MenuTest, TheSameDayResumesTheCountdownWithTheTrueTimeLeft) {
    PlayerPrefs::SetString("_timer", "08:00:00");
    PlayerPrefs::SetInt("_date", 12172026);
    OpenMenu();
    EXPECT_TRUE(Logged("Same Day - configuring now"));
    EXPECT_TRUE(Logged("Time retrieved!"));
    Run("frames 2");
    auto reward = Menu()["reward"];
    EXPECT_FALSE(reward["tappable"]);
    EXPECT_EQ(reward["label"].get<std::string>().substr(0, 5), "03:59");

    // Back in the foreground an hour later, the countdown follows the fetched clock.
    server->SetDate("Thu, 17 Dec 2026 11:00:00 GMT");
    Run("focus off");
    Run("focus on");
    EXPECT_TRUE(Logged("Has Focus, Reconfiguring Reward Timer Display."));
    Run("network wait");
    Run("frames 2");
    EXPECT_EQ(Menu()["reward"]["label"].get<std::string>().substr(0, 5), "02:59");
}

TEST_F(MenuTest, ACountdownThatRunsOutBeforeTheFetchedClockStartsAgain) {
    app->options().rewardPeriodSeconds = 6;
    OpenMenu();
    Run("click FreeCoinsButton");
    Run("network wait");
    ASSERT_EQ(PlayerPrefs::GetString("_timer"), "10:00:00");

    // The device ran fast: its countdown is over while only three seconds have truly passed.
    server->SetDate("Thu, 17 Dec 2026 10:00:03 GMT");
    Debug::ClearCaptured();
    Run("step 6.2");
    EXPECT_TRUE(Logged("Validating time to make sure no speed hack!"));
    Run("network wait");
    EXPECT_TRUE(Logged("Same Day - configuring now"));
    auto* reward = engine::FindObjectOfType<DailyReward>(true);
    EXPECT_TRUE(reward->_timerIsReady);
    EXPECT_FALSE(reward->_timerComplete);
    EXPECT_EQ(reward->_remainingTime, 3);  // counted again from the fetched claim time
    EXPECT_GT(reward->_value, 2);
    EXPECT_FALSE(Menu()["reward"]["tappable"]);

    // When the fetched clock agrees, the reward is there again.
    server->SetDate("Thu, 17 Dec 2026 10:00:06 GMT");
    Run("step 3.2");
    Run("network wait");
    EXPECT_TRUE(Menu()["reward"]["tappable"]);
    EXPECT_EQ(Menu()["reward"]["label"], "Free");
}

TEST_F(MenuTest, CompletedFlowersRaiseTheRewardAndItsPayout) {
    OpenMenuWith([](GameDataControl& gd) {
        for (int b : {0, 4, 9}) gd.blockSecretsUnlocked[b] = {1, 1, 1, 1, 2, 4, 6, 8};
    });
    EXPECT_EQ(Menu()["reward"]["amount"], "145");
    Run("click FreeCoinsButton");
    EXPECT_TRUE(Logged("YOU Received 145 Coins"));
    Run("network wait");
    Run("step 1.5");
    EXPECT_EQ(CountLogged("14 coins added to PlayerData."), 10);
    EXPECT_EQ(Gd().coinsTotal, 140);
}

// The whole reward is the player's from the tap: leaving the menu or quitting while the flowers
// still pop loses none of it, and the countdown it starts is not for nothing.
TEST_F(MenuTest, LeavingOrQuittingDuringThePayoutKeepsTheWholeReward) {
    auto saved = [] {
        std::string error;
        std::optional<PlayerData> record =
            FromNrbf(savefiles::ReadFile(GameDataControl::SaveFilePath().string()), &error);
        EXPECT_TRUE(record) << error;
        return record ? record->coinsTotal : -1;
    };
    OpenMenu();
    Run("click FreeCoinsButton");
    Run("step 0.2");
    Run("scene Game");
    Run("step 1.5");
    EXPECT_EQ(Gd().coinsTotal, 100) << "left the menu 0.2 s after the claim";
    EXPECT_EQ(Gd().coinsEarned, 100);
    EXPECT_EQ(saved(), 100);

    // The next day's claim, with the app quit 0.1 s after the tap.
    TimeManager::SetDeviceClock({2026, 12, 18, 9, 0, 0});
    server->SetDate("Fri, 18 Dec 2026 10:00:00 GMT");
    OpenMenu();
    ASSERT_TRUE(Menu()["reward"]["tappable"]);
    Run("click FreeCoinsButton");
    Run("step 0.1");
    engine->DeliverQuit();
    Restart();
    OpenMenu();
    EXPECT_EQ(Gd().coinsTotal, 200) << "quit 0.1 s after the claim";
    EXPECT_EQ(Gd().coinsEarned, 200);
    EXPECT_EQ(PlayerPrefs::GetInt("FreeCoinsCounter"), 2);
}

TEST_F(MenuTest, NoAlertBeforeTheMainMenuTutorialIsPassed) {
    PlayerPrefs::SetInt("MainMenuTutorial", 0);
    OpenMenu();
    auto reward = Menu()["reward"];
    EXPECT_TRUE(reward["tappable"]);
    EXPECT_FALSE(reward["alert"]);
}

}  // namespace
}  // namespace testmenu
