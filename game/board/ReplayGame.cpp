// Replaying a level: the board scene loads again with the selection unchanged.
#include "game/board/ReplayGame.h"

#include "game/common/SoundManager.h"

using namespace engine;

void ReplayGame::ReplayOnClick() {
    PlayNamedSound("selectSFX1");
    SceneManager::LoadScene("Game");
}
