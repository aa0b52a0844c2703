// The scene table: which builder makes which scene.
#include "game/scenes/Scenes.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/profile/ProfileDriver.h"
#include "game/scenes/BoardDriver.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContent.h"
#include "game/shell/GameApp.h"

using namespace engine;

namespace {
// The start scene until the splash arrives: a camera and a line in the log.
void BuildStartScene() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<Camera>();
    Debug::Log("Start scene loaded");
}
}  // namespace

void RegisterGameScenes(Engine& engine, const GameOptions& options) {
    engine.RegisterScene("Start", 0, BuildStartScene);
    engine.RegisterScene(game_scene::kSceneName, game_scene::kBuildIndex, game_scene::BuildGameScene);
    if (options.levelFile) game_scene::NextLevelOverride() = *options.levelFile;
}

void AddSceneDriverCommands(ScriptDriver& driver, const GameOptions&) {
    AddBoardDriverCommands(driver);
    AddProfileDriverCommands(driver);
}
