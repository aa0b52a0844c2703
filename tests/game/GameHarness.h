// The set-up every game test shares: a folder of the test's own, an engine, the game booted
// through GameApp with the script driver, or a bare engine with a preferences store, frames and
// the log. Each fixture builds on one of these and keeps only what is its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/render/Image.h"
#include "game/common/GameOptions.h"

class CreateBoard;
class GameApp;

namespace gameharness {

namespace fs = std::filesystem;

inline constexpr double kFrame = 1.0 / 60;

// A level image from rows written from the top of the board down. S start, E end, . open,
// w water, g green, r red, k key, b blank, 1-4 open ground hiding that secret, ? a colour the
// palette lacks.
engine::Image ImageFromRows(const std::vector<std::string>& rows);

// What the engine logged since the log was last cleared.
bool Logged(const std::string& line);
int CountLogged(const std::string& line);
bool LoggedWarning(const std::string& line);
// The first captured line that holds every one of the given pieces, or "".
std::string LoggedWith(std::initializer_list<std::string> pieces);

// A folder of the test's own and an engine to run frames on.
class HarnessTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<engine::Engine> engine;

    // Makes `dir` ("tg_KIND_PID_TEST" in the temporary folder) afresh with these folders inside,
    // and forgets the log.
    void MakeTestFolder(const std::string& kind, std::initializer_list<fs::path> inside = {});
    void RemoveTestFolder();

    void Frames(int n);
    void Seconds(double s);
    // Asks for the scene and runs the frame that loads it and the one in which it starts.
    void LoadScene(const std::string& name);

    static bool Logged(const std::string& line) { return gameharness::Logged(line); }
    static int CountLogged(const std::string& line) { return gameharness::CountLogged(line); }
    static bool LoggedWarning(const std::string& line) { return gameharness::LoggedWarning(line); }
    static std::string LoggedWith(std::initializer_list<std::string> pieces) {
        return gameharness::LoggedWith(pieces);
    }
};

// A bare engine with a preferences store, as a program sets them up; the scenes are the test's.
class EngineHarness : public HarnessTest {
protected:
    std::unique_ptr<engine::PrefsStore> prefs;

    // A new engine whose preferences are kept in `prefsFile`; with `saveEveryFrame` they are
    // written at the end of every frame that changed them, as the game does.
    void StartEngine(const fs::path& prefsFile, bool saveEveryFrame);
    // Ends the engine, then writes what the preferences still hold and puts the store away.
    void StopEngine();
};

// The real game, headless: GameApp on the test's folder with the script driver and the game's
// driver commands.
class GameHarness : public HarnessTest {
protected:
    std::unique_ptr<GameApp> app;
    std::ostringstream out, err;
    std::unique_ptr<engine::ScriptDriver> driver;

    GameHarness();
    ~GameHarness() override;

    // The options of a test run: data under dir/data, seed 7, the shipped content.
    GameOptions TestOptions() const;
    void StartGame(const GameOptions& options);
    // Ends the driver, the game and the engine, in that order.
    void StopGame();

    // One driver line, which must succeed; what the driver said on failure is shown.
    void Run(const std::string& line);
    engine::DriverResult TryRun(const std::string& line) { return driver->RunLine(line, 1); }
    void Step(double seconds);

    // Writes the level image of `rows` to `file`, making its folder.
    static void SaveLevel(const fs::path& file, const std::vector<std::string>& rows);
    // Writes the selection and loads the board scene.
    void LoadBoard(int scroll, int block, int level);
    CreateBoard& Board();
    // A drag through squares given as "x,y" words.
    void Drag(const std::string& points) { Run("drag " + points); }
    // The names of the road's squares, from the start square on.
    std::vector<std::string> Road();
};

}  // namespace gameharness
