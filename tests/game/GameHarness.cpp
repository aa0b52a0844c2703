// The shared set-up of the game tests.
#include "tests/game/GameHarness.h"

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/platform/sdl/FontconfigFonts.h"
#include "engine/services/Fonts.h"
#include "game/app/GameApp.h"
#include "game/board/CreateBoard.h"
#include "game/board/SquareMechanics.h"
#include "puzzle/Palette.h"

namespace gameharness {

// Turns boards drawn as text into level images, searches the captured log, and brings a bare
// engine or the whole game up and down around a test. A fixture calls MakeTestFolder first,
// because the game's data goes under `dir`, then StartEngine or StartGame, and stops what it
// started before RemoveTestFolder. With the game up, a test acts through Run, which hands one line
// to the script driver, and reads the outcome from Board, Road and the log.
engine::Image ImageFromRows(const std::vector<std::string>& rows) {
    auto load = puzzle::Palette::FromFile(std::string(TG_CONTENT_DIR) + "/levels/palette.csv");
    // A palette that fails to load fails the test without ending it; the loop below then paints a
    // default colour.
    EXPECT_TRUE(load.palette) << load.error;
    const int h = static_cast<int>(rows.size());
    // The first row sets the width, so `rows` must not be empty and no later row may be shorter.
    const int w = static_cast<int>(rows.front().size());
    engine::Image image(w, h);
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            using K = puzzle::Kind;
            char c = rows[row][x];
            K kind = c == 'S'   ? K::Start
                     : c == 'E' ? K::End
                     : c == 'w' ? K::Water
                     : c == 'g' ? K::Green
                     : c == 'r' ? K::Red
                     : c == 'k' ? K::Key
                     : c == 'b' ? K::Blank
                     : c == '1' ? K::Secret1
                     : c == '2' ? K::Secret2
                     : c == '3' ? K::Secret3
                     : c == '4' ? K::Secret4
                                : K::Open;
            puzzle::Rgba col = load.palette ? load.palette->ColorOf(kind) : puzzle::Rgba{};
            // '?' falls through to Open in the lookup above, so its colour has to be replaced
            // afterwards.
            if (c == '?') col = {1, 2, 3, 255};
            // Text runs from the top down but y runs up: of three rows, row 0 lands at y 2 and row
            // 2 at y 0.
            image.SetPixel(x, h - 1 - row, {col.r, col.g, col.b, col.a});
        }
    }
    return image;
}

bool Logged(const std::string& line) {
    return engine::Debug::Contains(line);
}

int CountLogged(const std::string& line) {
    int n = 0;
    // Adds 1 for each line equal to the whole text; a line that only contains it does not count.
    for (const auto& e : engine::Debug::Captured()) n += e.text == line;
    return n;
}

bool LoggedWarning(const std::string& line) {
    for (const auto& e : engine::Debug::Captured())
        if (e.text == line && e.level == engine::LogLevel::Warning) return true;
    return false;
}

std::string LoggedWith(std::initializer_list<std::string> pieces) {
    for (const auto& e : engine::Debug::Captured()) {
        // The pieces must share one line but may come in any order; with no pieces the first
        // captured line matches.
        bool all = true;
        for (const auto& p : pieces) all = all && e.text.find(p) != std::string::npos;
        if (all) return e.text;
    }
    return {};
}

// The game tests run with the platform's font service installed, as the program installs it.
class FontServiceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { engine::Fonts::Use(&fonts_); }
    // Takes the service away while `fonts_` still exists, so no pointer to it outlives the
    // environment.
    void TearDown() override { engine::Fonts::Use(nullptr); }

private:
    engine::sdl::FontconfigFonts fonts_;
};
// A static initialiser registers the environment before the tests run. googletest owns the object
// from then on and deletes it itself.
[[maybe_unused]] const ::testing::Environment* const kFontService =
    ::testing::AddGlobalTestEnvironment(new FontServiceEnvironment);

// ---- HarnessTest ----

void HarnessTest::MakeTestFolder(const std::string& kind, std::initializer_list<fs::path> inside) {
    // The process id keeps test programs that run side by side apart. current_test_info() is null
    // when no test is running, so suite-wide set-up cannot call this.
    dir = fs::temp_directory_path() /
          ("tg_" + kind + "_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an earlier run may already have this name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const fs::path& folder : inside) fs::create_directories(dir / folder);
    engine::Debug::ClearCaptured();
}

void HarnessTest::RemoveTestFolder() {
    fs::remove_all(dir);
}

void HarnessTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
}

void HarnessTest::Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 90 for 1.5 seconds is not
    // cut to 89. Times under half a frame, such as 0.005, run no frame.
    Frames(static_cast<int>(s / kFrame + 0.5));
}

void HarnessTest::LoadScene(const std::string& name) {
    engine->RequestLoad(name);
    Frames(2);
}

// ---- EngineHarness ----

void EngineHarness::StartEngine(const fs::path& prefsFile, bool saveEveryFrame) {
    engine = std::make_unique<engine::Engine>();
    prefs = std::make_unique<engine::PrefsStore>(prefsFile);
    engine::PlayerPrefs::Use(prefs.get());
    // The hook keeps a bare pointer to the store, so the engine must be gone before the store is.
    if (saveEveryFrame)
        engine->endOfFrameHooks.push_back([store = prefs.get()] { store->SaveIfChanged(); });
}

void EngineHarness::StopEngine() {
    // The engine goes first, so a preference changed during its teardown is still there for the
    // save below.
    engine.reset();
    if (prefs) prefs->SaveIfChanged();
    // PlayerPrefs holds only a pointer, which must be cleared before the store is freed.
    engine::PlayerPrefs::Use(nullptr);
    prefs.reset();
}

// ---- GameHarness ----

GameHarness::GameHarness() = default;
// Defined here because the header only forward-declares GameApp, and unique_ptr needs the full
// type to delete it.
GameHarness::~GameHarness() = default;

GameOptions GameHarness::TestOptions() const {
    GameOptions options;
    // Needs MakeTestFolder to have run: with an empty `dir` this would be "data" in the working
    // directory.
    options.dataDir = dir / "data";
    options.seed = 7;
    options.contentDir = TG_CONTENT_DIR;
    return options;
}

void GameHarness::StartGame(const GameOptions& options) {
    engine = std::make_unique<engine::Engine>();
    app = std::make_unique<GameApp>(*engine, options);
    // The app and the driver both take the engine by reference, so it is built first and StopGame
    // frees it last.
    driver = std::make_unique<engine::ScriptDriver>(*engine, out, err);
    app->AddDriverCommands(*driver);
}

void GameHarness::StopGame() {
    driver.reset();
    app.reset();
    engine.reset();
}

void GameHarness::Run(const std::string& line) {
    // A failed ASSERT leaves only this function, so the calling test carries on. `err` is not
    // emptied between lines, so the message may also show output from earlier ones.
    ASSERT_EQ(driver->RunLine(line, 1), engine::DriverResult::Ok) << line << "\n" << err.str();
}

void GameHarness::Step(double seconds) {
    Run("step " + std::to_string(seconds));
}

void GameHarness::SaveLevel(const fs::path& file, const std::vector<std::string>& rows) {
    fs::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(engine::SavePng(ImageFromRows(rows), file, &error)) << error;
}

void GameHarness::LoadBoard(int scroll, int block, int level) {
    Run("select " + std::to_string(scroll) + " " + std::to_string(block) + " " +
        std::to_string(level));
    Run("scene Game");
}

CreateBoard& GameHarness::Board() {
    // Looks the board up on each call, so after a scene is loaded again it gives the new one. A
    // board scene must be loaded, as the result is dereferenced unchecked.
    return *engine::FindObjectOfType<CreateBoard>();
}

std::vector<std::string> GameHarness::Road() {
    std::vector<std::string> names;
    for (auto& h : Board().historyListOfSquares) names.push_back(h->name());
    return names;
}

}  // namespace gameharness
