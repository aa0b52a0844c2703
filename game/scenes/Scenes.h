// Registers every scene of the game under its name and build index.
#pragma once

struct GameOptions;
namespace engine {
class Engine;
class ScriptDriver;
}  // namespace engine

// Build indexes: 0 the start scene, 1 "Menu_Level", 2 "Game", 3 the designer's generator.
void RegisterGameScenes(engine::Engine& engine, const GameOptions& options);
// Driver commands that belong to scenes (board touches, dumps of scene state).
void AddSceneDriverCommands(engine::ScriptDriver& driver, const GameOptions& options);
