// The level selection's single shared instance and the levels-per-block table.
#include "game/board/LevelManager.h"

#include "engine/core/SharedInstance.h"

using namespace engine;

// Holds the one shared selection, claimed in Awake and released in OnDestroy, and answers from a
// fixed table how long a block is.
LevelManager* LevelManager::levelManager = nullptr;

void LevelManager::Awake() {
    ClaimSharedInstance(levelManager, this);
}

void LevelManager::OnDestroy() {
    ReleaseSharedInstance(levelManager, this);
}

int LevelManager::LevelsInBlock(int scroll, int block) {
    // Campaign block 4 has 10 levels and block 5 has 20; an unknown scroll gives 0, which no
    // 1-based level matches.
    if (scroll == 0) return block <= 4 ? 10 : 20;
    if (scroll == 1) return block <= 2 ? 5 : 20;
    return 0;
}

bool LevelManager::IsLastLevelOfBlock(int scroll, int block, int level) {
    return level == LevelsInBlock(scroll, block);
}
