// The campaign page: 21 block cards built from the player data each time the menu starts, and
// the clicks on their level buttons.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/menus/BlockCard.h"
#include "game/menus/BlockOpener.h"

class ScrollClickPrevention;

class UnlockBlocks : public BlockOpener {
public:
    static constexpr int kBlockCount = 21;
    static constexpr int kFlowerSpritesPerBlock = 8;

    // The fixed block table: size labels, prices in coins (`purchasePrices`, which the buy
    // buttons read too) and the rules each block's levels use.
    static const std::vector<std::string> blockSizes;
    static const std::vector<std::array<std::string, 4>> kBlockObjectives;

    std::vector<engine::Handle<engine::GameObject>> blockButtons;  // the cards, block order
    engine::Sprite unlockedSprite;
    engine::Sprite red, green, orange, key;
    // Per block j from 8j: background, petals 1-4, full flower, open outline, locked outline.
    std::vector<engine::Sprite> allFlowers;
    engine::Handle<ScrollClickPrevention> scrollClickPrevention;

    std::vector<int>* blockUnlockData = nullptr;  // the player data's own list, not a copy
    std::vector<std::array<std::string, 4>> blockObjects;
    std::vector<BlockCard> cards;

    void Start() override;

    void OnButtonClick(int block, int lvl);
    void UnlockSpecificBlock(int blockNumber) override;

    // Display steps; each takes the 0-based block index.
    void ShowBlockOpen(int blockIndex);
    void CheckLevelResultsAndUpdateDisplay(int blockIndex);
    void CheckSecretsFoundForBlockAndUpdateDisplay(int blockIndex);
    void RevealSecretDisplay(int blockIndex, int level);
    void RevealSecretBlockDisplay(int blockIndex, int petal);  // 1-4 a petal, 5 the full flower
    void SwitchSecretFlowerDisplayToUnlocked(int blockIndex);
    void UnhideCheckMark(int blockIndex);

private:
    BlockCard* Card(int blockIndex);
    const engine::Sprite* ObjectiveSprite(const std::string& kind) const;
    const engine::Sprite* Flower(int blockIndex, int offset) const;
};
