// The game's set-up around the engine: data folders, preferences, seed, scenes and driver commands.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Connection.h"
#include "game/common/GameOptions.h"

namespace engine {
class Engine;
class PrefsStore;
class ScriptDriver;
}  // namespace engine

class GameApp {
public:
    GameApp(engine::Engine& engine, GameOptions options);
    ~GameApp();

    // Loads the start scene (build index 0), or the board when a level file was given.
    void Start();
    void AddDriverCommands(engine::ScriptDriver& driver);
    const GameOptions& options() const { return options_; }
    GameOptions& options() { return options_; }

    // Where shipped content lives when no option says otherwise: beside the program in an
    // installed tree (../share/tollgrove/content), else the source tree a build was made from,
    // else the install prefix's share folder.
    static std::filesystem::path DefaultContentDir();

private:
    engine::Engine& engine_;
    GameOptions options_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    // Ends the engine hooks this app adds, so a frame the engine runs after the app is gone
    // touches none of it.
    engine::Lifetime lifetime_;
};
