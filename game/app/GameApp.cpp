// Wires the engine for the game: folders and preferences, the seeded generator, scenes, driver.
#include "game/app/GameApp.h"

#include <chrono>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/net/Reachability.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/app/ShellDriver.h"
#include "game/common/TurnDebugOnAndOff.h"
#include "game/localisation/SystemLanguage.h"
#include "game/scenes/HelpInterface.h"
#include "game/scenes/Scenes.h"

using namespace engine;

GameApp::GameApp(Engine& engine, GameOptions options) : engine_(engine), options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    GameOptions::Use(&options_);
    DataPaths paths = DataPaths::Resolve(options_.dataDir);
    paths.CreateDirectories();
    Application::settings().persistentDataPath = paths.dataDir.string();
    Application::settings().contentPath = options_.contentDir.string();
    Application::settings().systemLanguage = SystemLanguage::FromEnvironment();
    help_interface::InstallOutsideServices();
    prefs_ = std::make_unique<PrefsStore>(paths.PrefsFile());
    PlayerPrefs::Use(prefs_.get());
    engine_.endOfFrameHooks.push_back(
        lifetime_.Guard([store = prefs_.get()] { store->SaveIfChanged(); }));
    Random::InitState(options_.seed ? *options_.seed
                                    : static_cast<int>(std::chrono::steady_clock::now()
                                                           .time_since_epoch()
                                                           .count()));
    Reachability::ForceOffline(options_.offline);
    debug_tools::Allow(options_.debugTools);
    RegisterGameScenes(engine_, options_);
}

GameApp::~GameApp() {
    if (prefs_) prefs_->SaveIfChanged();
    PlayerPrefs::Use(nullptr);
    if (GameOptions::Current() == &options_) GameOptions::Use(nullptr);
}

// The data folder of the install prefix the build was configured for (cmake/Install.cmake).
#ifndef TG_INSTALL_DATADIR
#define TG_INSTALL_DATADIR "/usr/local/share"
#endif

std::filesystem::path GameApp::DefaultContentDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> candidates;
    // An installed game keeps its content beside it (<prefix>/bin/tollgrove and
    // <prefix>/share/tollgrove/content), wherever that prefix was unpacked or copied to.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute())
        candidates.push_back(exe.parent_path() / ".." / "share" / "tollgrove" / "content");
    // A program run from its build tree reads the source tree, so edited content shows at once
    // even when an older copy of the game is installed.
    candidates.push_back(fs::path(TG_SOURCE_DIR) / "content");
    candidates.push_back(fs::path(TG_INSTALL_DATADIR) / "tollgrove" / "content");
    for (const fs::path& dir : candidates)
        if (fs::is_directory(dir, ec)) return dir.lexically_normal();
    return candidates.back();
}

void GameApp::Start() {
    if (options_.levelFile)
        SceneManager::LoadScene("Game");
    else
        SceneManager::LoadScene(0);
}

void GameApp::AddDriverCommands(ScriptDriver& driver) {
    AddSceneDriverCommands(driver, options_);
    AddShellDriverCommands(driver);
}
