// Wires the engine for the game: folders and preferences, the seeded generator, scenes, driver.
#include "game/shell/GameApp.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/net/Reachability.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/scenes/Scenes.h"

using namespace engine;

// Construction prepares the whole run, and Start then loads the first scene. The folders are
// settled first because the preferences store opens from the resolved data paths, and that store
// is handed to PlayerPrefs before the scenes are registered. An end-of-frame hook writes changed
// preferences as the game runs.
GameApp::GameApp(Engine& engine, GameOptions options) : engine_(engine), options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    DataPaths paths = DataPaths::Resolve(options_.dataDir);
    paths.CreateDirectories();
    Application::settings().persistentDataPath = paths.dataDir.string();
    Application::settings().contentPath = options_.contentDir.string();
    prefs_ = std::make_unique<PrefsStore>(paths.PrefsFile());
    PlayerPrefs::Use(prefs_.get());
    engine_.endOfFrameHooks.push_back([store = prefs_.get()] { store->SaveIfChanged(); });
    // A given seed makes a run's random choices repeatable; otherwise the steady clock's tick
    // count, narrowed to int, is used.
    Random::InitState(options_.seed ? *options_.seed
                                    : static_cast<int>(std::chrono::steady_clock::now()
                                                           .time_since_epoch()
                                                           .count()));
    Reachability::ForceOffline(options_.offline);
    RegisterGameScenes(engine_, options_);
}

GameApp::~GameApp() {
    // Catches changes made since the last end-of-frame save. PlayerPrefs lets go of the store
    // next, because the store dies with this object.
    if (prefs_) prefs_->SaveIfChanged();
    PlayerPrefs::Use(nullptr);
}

std::filesystem::path GameApp::DefaultContentDir() {
    std::filesystem::path source = std::filesystem::path(TG_SOURCE_DIR) / "content";
    if (std::filesystem::exists(source)) return source;
    return "/usr/local/share/tollgrove/content";
}

void GameApp::Start() {
    // A level file skips the opening scene and goes straight to the board.
    if (options_.levelFile)
        SceneManager::LoadScene("Game");
    else
        SceneManager::LoadScene(0);
}

void GameApp::AddDriverCommands(ScriptDriver& driver) { AddSceneDriverCommands(driver, options_); }
