// The scene table: which builder makes which scene, and the driver commands the scenes add.
#include "game/scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/common/GameOptions.h"
#include "game/content/GameSceneContent.h"
#include "game/profile/ProfileDriver.h"
#include "game/scenes/AdsDriver.h"
#include "game/scenes/BoardDriver.h"
#include "game/scenes/CloudDriver.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuDriver.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/ResultsDriver.h"
#include "game/scenes/StartScene.h"

using namespace engine;

// Hands the engine a name, a build index and a builder function for the start, menu and game
// scenes. The builders are passed and not called, so no scene object is made here. A second
// function adds the command groups of the scene areas to one script driver. Neither function reads
// its options.
void RegisterGameScenes(Engine& engine, const GameOptions&) {
    engine.RegisterScene(start_scene::kSceneName, start_scene::kBuildIndex,
                         start_scene::BuildStartScene);
    engine.RegisterScene(menu_scene::kSceneName, menu_scene::kBuildIndex,
                         menu_scene::BuildMenuScene);
    engine.RegisterScene(game_scene::kSceneName, game_scene::kBuildIndex,
                         game_scene::BuildGameScene);
}

// More than names are added: the results group also installs a fresh scripted advert service, and
// it does so before the adverts group is added.
void AddSceneDriverCommands(ScriptDriver& driver, const GameOptions&) {
    AddBoardDriverCommands(driver);
    AddResultsDriverCommands(driver);
    AddAdsDriverCommands(driver);
    AddCloudDriverCommands(driver);
    AddProfileDriverCommands(driver);
    AddMenuDriverCommands(driver);
}
