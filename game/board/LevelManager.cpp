// The level selection's single shared instance and the levels-per-block table.
#include "game/board/LevelManager.h"

using namespace engine;

// Keeps the first level selection alive across scene loads, destroys later duplicates, and tells
// how many levels a block holds.
LevelManager* LevelManager::levelManager = nullptr;

void LevelManager::Awake() {
    if (!levelManager) {
        levelManager = this;
        DontDestroyOnLoad(gameObject());
    } else if (levelManager != this) {
        Destroy(gameObject());
    }
}

void LevelManager::OnDestroy() {
    // The shared pointer is cleared only by its owner, so a destroyed duplicate leaves the kept
    // one in place.
    if (levelManager == this) levelManager = nullptr;
}

int LevelManager::LevelsInBlock(int scroll, int block) {
    if (scroll == 0) return block <= 4 ? 10 : 20;
    if (scroll == 1) return block <= 2 ? 5 : 20;
    return 0;
}

bool LevelManager::IsLastLevelOfBlock(int scroll, int block, int level) {
    return level == LevelsInBlock(scroll, block);
}
