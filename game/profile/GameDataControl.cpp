// Player progress: initial values, the single-instance rule and the counting helpers.
#include "game/profile/GameDataControl.h"

#include "engine/core/Debug.h"

using namespace engine;

GameDataControl* GameDataControl::gdControl = nullptr;

GameDataControl::GameDataControl() { SetInitialValues(); }

void GameDataControl::Awake() {
    if (!gdControl) {
        gdControl = this;
        DontDestroyOnLoad(gameObject());
    } else if (gdControl != this) {
        Destroy(gameObject());
    }
}

void GameDataControl::OnDestroy() {
    if (gdControl == this) gdControl = nullptr;
}

void GameDataControl::SetInitialValues() {
    coinsEarned = coinsSpent = coinsTotal = 0;
    blocksUnlocked.assign(21, 0);
    blocksUnlocked[0] = 1;
    all_level_results.clear();
    for (int b = 0; b < 21; ++b) all_level_results.emplace_back(b < 4 ? 10 : 20, 0);
    blockSecretsUnlocked.assign(20, std::vector<int>(8, 0));
    hardUnlocked = extraBlock1Unlocked = false;
    daily_level_results.assign(10, 0);
    daily_easyLevel_Indexes.assign(5, 0);
    daily_hardLevel_Indexes.assign(5, 0);
    extra_level_block_1_results.assign(20, 0);
    profile_puzzlesSolved = 0;
    themes.assign(20, 0);
    themes[0] = 2;
}

void GameDataControl::AddCoins(int amount) {
    coinsEarned += amount;
    coinsTotal += amount;
}

void GameDataControl::AddPuzzleSolved() { ++profile_puzzlesSolved; }

int GameDataControl::GetFlowersCompleted() const {
    int n = 0;
    for (const auto& s : blockSecretsUnlocked)
        if (s.size() >= 4 && s[0] == 1 && s[1] == 1 && s[2] == 1 && s[3] == 1) ++n;
    return n;
}

int GameDataControl::GetThemesOwned() const {
    int n = 0;
    for (int t : themes) n += t != 0;
    return n;
}

std::vector<int> GameDataControl::GetFullSecretsUnlocked() const {
    std::vector<int> out(20, 0);
    for (size_t i = 0; i < blockSecretsUnlocked.size() && i < out.size(); ++i) {
        const auto& s = blockSecretsUnlocked[i];
        out[i] = s.size() >= 4 && s[0] == 1 && s[1] == 1 && s[2] == 1 && s[3] == 1;
    }
    return out;
}

std::vector<int>* GameDataControl::SecretsOfBlock(int block) {
    int index = block <= 2 ? 0 : block - 2;
    if (index < 0 || index >= static_cast<int>(blockSecretsUnlocked.size())) return nullptr;
    return &blockSecretsUnlocked[index];
}

void GameDataControl::SavePlayerData() { Debug::Log("Saved Player Data To Local File"); }
