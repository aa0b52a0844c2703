// The back-to-menu button's lock and click.
#include "game/menus/LevelsMenuCommand.h"

#include "engine/core/PlayerPrefs.h"
#include "game/common/SoundManager.h"
#include "game/menus/MenuWidgets.h"

using namespace engine;

void LevelsMenuCommand::Awake() {
    tutorial = PlayerPrefs::GetInt("FirstTutorialComplete", 0);
    // A new player plays block 1 in order before seeing the menu.
    if (tutorial == 0) SetTappable(gameObject(), false);
}

void LevelsMenuCommand::LevelsMenuOnClick() {
    PlayNamedSound("selectSFX1");
    SceneManager::LoadScene("Menu_Level");
}
