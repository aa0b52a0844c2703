// Tests of the profile's driver commands: `dump player` in a scene of its own and in the board
// scene the game loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/headless/ScriptDriver.h"
#include "game/profile/PlayTimerMechanics.h"
#include "game/profile/ProfileDriver.h"
#include "tests/game/BoardFixture.h"
#include "tests/game/profile/ProfileFixture.h"

namespace {

using namespace profiletest;
using json = nlohmann::ordered_json;

// The JSON line a dump printed, after the log lines the driver echoes.
json LastJsonLine(const std::string& out) {
    std::istringstream in(out);
    std::string line, last;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 makes rfind a plain prefix test, so a line that
        // merely contains the marker further in is not dropped. The last other line wins, which
        // lets `out` go on collecting output from earlier commands.
        if (line.rfind("log: ", 0) != 0) last = line;
    }
    return json::parse(last);
}

class ProfileDriver : public ProfileTest {
protected:
    std::ostringstream out, err;
    std::unique_ptr<engine::ScriptDriver> driver;

    void SetUp() override {
        // The base set-up has to come first, because the next line dereferences `engine`.
        ProfileTest::SetUp();
        driver = std::make_unique<engine::ScriptDriver>(*engine, out, err);
        AddProfileDriverCommands(*driver);
    }
    void TearDown() override {
        // The driver was built on the engine, so it is released before the base class takes its
        // own state down.
        driver.reset();
        ProfileTest::TearDown();
    }
    json Dump() {
        EXPECT_EQ(driver->RunLine("dump player", 1), engine::DriverResult::Ok) << err.str();
        return LastJsonLine(out.str());
    }
};

TEST_F(ProfileDriver, DumpPlayerPrintsTheSavedFieldsAndThePlayTime) {
    holderContent = [] {
        engine::GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
        engine::GameObject::Create("PlayTimerMechanics")->AddComponent<PlayTimerMechanics>();
    };
    Write(SaveFile(), savefiles::ReadFixture("played.dat"));
    NotFirstRun();
    // This is the starting value for the timer. After the two seconds stepped below, the dumped
    // time has to be strictly above 90, so a timer that loaded the value but never ran would fail.
    engine::PlayerPrefs::SetFloat("timePlayed", 90);
    LoadHolder();
    driver->RunLine("step 2", 1);

    const json dump = Dump();
    std::vector<std::string> keys;
    // ordered_json keeps keys in the order they were inserted, so comparing this vector checks the
    // order of the fields as well as their names.
    for (const auto& [key, value] : dump.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "coinsEarned", "coinsSpent", "coinsTotal", "blocksUnlocked",
                        "all_level_results", "blockSecretsUnlocked", "hardUnlocked",
                        "extraBlock1Unlocked", "daily_level_results", "daily_easyLevel_Indexes",
                        "daily_hardLevel_Indexes", "extra_level_block_1_results",
                        "profile_puzzlesSolved", "themes", "currentTimePlayed", "myID",
                        "loginStatus"}));
    EXPECT_EQ(dump["coinsEarned"], 1234);
    EXPECT_EQ(dump["coinsTotal"], 334);
    // Both indexes count from zero: this is the twentieth entry of the ninth list.
    EXPECT_EQ(dump["all_level_results"][8][19], 1);
    EXPECT_EQ(dump["blockSecretsUnlocked"][3], json({1, 0, 1, 1, 3, 0, 12, 7}));
    EXPECT_EQ(dump["hardUnlocked"], true);
    EXPECT_EQ(dump["daily_hardLevel_Indexes"], json({871, 0, 55, 600, 123}));
    EXPECT_EQ(dump["themes"][3], 2);
    EXPECT_FLOAT_EQ(dump["currentTimePlayed"].get<float>(),
                    PlayTimerMechanics::instance->currentTimePlayed);
    EXPECT_GT(dump["currentTimePlayed"].get<float>(), 90);
}

TEST_F(ProfileDriver, DumpPlayerWithoutProfileObjectsSaysSo) {
    // Each inner list is a pair that starts with a string, so nlohmann builds one object with four
    // null fields here, not an array of arrays.
    EXPECT_EQ(Dump(), json({{"player", nullptr},
                            {"currentTimePlayed", nullptr},
                            {"myID", nullptr},
                            {"loginStatus", nullptr}}));
}

using BoardSceneProfile = testboard::BoardTest;

TEST_F(BoardSceneProfile, FirstLaunchOfTheBoardSceneWritesTheResetFile) {
    AddProfileDriverCommands(*driver);
    Play({"S.E"});
    // Comparing inside EXPECT_TRUE keeps the binary contents of both files out of the failure
    // message.
    EXPECT_TRUE(savefiles::ReadFile(GameDataControl::SaveFilePath().string()) ==
                savefiles::ReadFixture("fresh.dat"));
    Run("dump player");
    EXPECT_EQ(LastJsonLine(out.str())["blocksUnlocked"][0], 1);
}

}  // namespace
