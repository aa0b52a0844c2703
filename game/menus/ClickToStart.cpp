// The start button's scene load.
#include "game/menus/ClickToStart.h"

void ClickToStart::ClickToStartCommand() {
    engine::SceneManager::LoadScene("Menu_Level");
}
