// The shell's driver commands on the real game: sounds printed as they play, languages chosen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/app/GameApp.h"
#include "game/app/ShellDriver.h"
#include "game/localisation/LocalisationSystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the real game through text commands and checks what comes back in the printed output. SetUp
// builds the engine, then the app on it, then the driver, and the app adds its own commands to the
// driver. Run feeds one line at a time and the output piles up in one stream that is not cleared
// between commands. Static audio and language state and the data directory are reset around each
// test.
class ShellDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's data.
        dir = fs::temp_directory_path() / ("tg_shell_driver_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Audio::SetMixer(nullptr);
        LocalisationSystem::Reset();
        engine = std::make_unique<Engine>();
        GameOptions options;
        options.dataDir = dir;
        options.seed = 3;
        options.offline = true;
        options.contentDir = TG_CONTENT_DIR;
        app = std::make_unique<GameApp>(*engine, options);
        driver = std::make_unique<ScriptDriver>(*engine, out, err);
        app->AddDriverCommands(*driver);
    }
    void TearDown() override {
        // The driver and the app were both built on the engine, so the engine goes after them.
        driver.reset();
        app.reset();
        engine.reset();
        LocalisationSystem::Reset();
        fs::remove_all(dir);
    }
    void Run(const std::string& line) {
        ASSERT_EQ(driver->RunLine(line, 1), DriverResult::Ok) << line << "\n" << err.str();
    }

    fs::path dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameApp> app;
    std::ostringstream out, err;
    std::unique_ptr<ScriptDriver> driver;
};

TEST_F(ShellDriver, SoundsArePrintedAsTheyPlayAndLanguagesChosenByName) {
    Run("scene Start");
    Run("step 0.5");
    const std::string start = out.str();
    // Either track passes, so the test does not depend on which one is picked.
    EXPECT_TRUE(start.find("sound: Music1\n") != std::string::npos ||
                start.find("sound: Music2\n") != std::string::npos)
        << start;
    Run("language Japan");
    Run("dump prefs");
    EXPECT_NE(out.str().find("\"Language\":\"Japan\""), std::string::npos);
    EXPECT_NE(out.str().find("sound: selectSFX1\n"), std::string::npos);
    EXPECT_EQ(LocalisationSystem::language, LocalisationSystem::Language::Japan)
        << "applied by the reload";
    // Calls the driver directly because Run accepts nothing but Ok.
    EXPECT_EQ(driver->RunLine("language", 2), DriverResult::BadCommand);
}

}  // namespace

// The app's end-of-frame preferences save ends with the app: an engine that runs on after it
// (a program that tears the game down before its engine) reaches none of the freed store.
TEST_F(ShellDriver, FramesAfterTheAppIsGoneTouchNothingOfIt) {
    Run("scene Start");
    Run("step 0.2");
    driver.reset();
    app.reset();
    // Under the address sanitizer a hook left behind is a use after free; without it, the
    // preferences the app saved as it ended stay as they were.
    std::vector<fs::path> prefsFiles;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) prefsFiles.push_back(entry.path());
    std::vector<fs::file_time_type> before;
    for (const auto& p : prefsFiles) before.push_back(fs::last_write_time(p));
    engine->RunFrame(1.0 / 60);
    engine->RunFrame(1.0 / 60);
    for (size_t i = 0; i < prefsFiles.size(); ++i)
        EXPECT_EQ(fs::last_write_time(prefsFiles[i]), before[i]) << prefsFiles[i];
}
