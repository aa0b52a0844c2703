// The level the player chose: family (campaign or daily/extra), block and level, kept for the run.
#pragma once

#include "engine/core/Engine.h"

class LevelManager : public engine::Behaviour {
public:
    static LevelManager* levelManager;

    int scroll = 0;  // 0 campaign blocks; 1 daily puzzles and the extra block
    int block = 1;   // 1-based; with scroll 1: 1 daily easy, 2 daily hard, 3 extra
    int level = 1;   // 1-based

    void Awake() override;
    void OnDestroy() override;

    // How many levels the block of a selection holds; its last level is that number.
    static int LevelsInBlock(int scroll, int block);
    static bool IsLastLevelOfBlock(int scroll, int block, int level);
};
