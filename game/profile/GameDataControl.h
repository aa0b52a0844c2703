// The single owner of the player's progress for the whole run: coins, blocks, results, secrets,
// dailies and themes.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

class GameDataControl : public engine::Behaviour {
public:
    static GameDataControl* gdControl;

    int coinsEarned = 0;
    int coinsSpent = 0;
    int coinsTotal = 0;
    std::vector<int> blocksUnlocked;
    std::vector<std::vector<int>> all_level_results;
    std::vector<std::vector<int>> blockSecretsUnlocked;
    bool hardUnlocked = false;
    bool extraBlock1Unlocked = false;
    std::vector<int> daily_level_results;
    std::vector<int> daily_easyLevel_Indexes;
    std::vector<int> daily_hardLevel_Indexes;
    std::vector<int> extra_level_block_1_results;
    int profile_puzzlesSolved = 0;
    std::vector<int> themes;
    bool resetLoaded = false;

    GameDataControl();
    void Awake() override;
    void OnDestroy() override;

    void SetInitialValues();
    void AddCoins(int amount);
    void AddPuzzleSolved();
    int GetFlowersCompleted() const;
    int GetThemesOwned() const;
    std::vector<int> GetFullSecretsUnlocked() const;
    // The secret list of a campaign block: index 0 for blocks 1 and 2, block - 2 after that.
    std::vector<int>* SecretsOfBlock(int block);
    void SavePlayerData();
};
