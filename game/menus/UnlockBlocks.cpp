// The campaign cards' set-up from the player data, their display steps and level clicks.
#include "game/menus/UnlockBlocks.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/board/LevelManager.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/MenuTexts.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PurchaseBlock.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// Fills the campaign cards from fixed tables and the player data, then reacts to unlocks and level
// clicks. Start collects the cards first, because the display methods reach them through Card and
// do nothing for an index it cannot find. It then dresses every card as locked, opens the owned
// blocks, wires the clicks and adds progress. Tables and display methods use a zero-based index,
// while UnlockSpecificBlock and OnButtonClick take the block number, which is one higher.
const std::vector<std::string> UnlockBlocks::blockSizes = {
    "5x7",  "5x7",   "6x8",   "6x8",   "7x10",  "7x10",  "8x11",  "8x11",  "8x11",  "9x12", "9x12",
    "9x12", "10x14", "10x14", "10x14", "11x15", "11x15", "11x15", "12x17", "12x17", "14x20"};

// Entry i is the price of block i + 1, so block 3 costs 150. Start reads this table itself only
// for a card without a PurchaseBlock.
const std::vector<int> BlockOpener::purchasePrices = {0,   75,  150, 275, 350, 475, 550,
                                                      550, 550, 675, 675, 675, 750, 750,
                                                      750, 875, 875, 875, 950, 950, 1000};

// Row i belongs to block i + 1 and its columns are the icon slots in order: block 3 shows red,
// green and key.
const std::vector<std::array<std::string, 4>> UnlockBlocks::kBlockObjectives = {
    {"red", "green", "", ""},          {"red", "green", "", ""},
    {"red", "green", "key", ""},       {"red", "orange", "", ""},
    {"red", "green", "orange", ""},    {"red", "green", "orange", "key"},
    {"green", "orange", "", ""},       {"red", "green", "key", ""},
    {"red", "green", "orange", "key"}, {"red", "green", "", ""},
    {"red", "green", "orange", ""},    {"red", "green", "orange", "key"},
    {"red", "green", "orange", ""},    {"red", "green", "key", ""},
    {"red", "green", "orange", "key"}, {"orange", "key", "", ""},
    {"red", "green", "orange", ""},    {"red", "green", "orange", "key"},
    {"red", "green", "key", ""},       {"red", "green", "orange", "key"},
    {"red", "green", "orange", "key"},
};

// The pointer leads into the cards vector, so it must not be kept across a refill in Start.
BlockCard* UnlockBlocks::Card(int i) {
    if (i < 0 || i >= static_cast<int>(cards.size())) return nullptr;
    return &cards[static_cast<size_t>(i)];
}

const Sprite* UnlockBlocks::ObjectiveSprite(const std::string& kind) const {
    if (kind == "red") return &red;
    if (kind == "green") return &green;
    if (kind == "orange") return &orange;
    if (kind == "key") return &key;
    // A name outside the four kinds gives null, which Start takes as an unused slot and hides.
    return nullptr;
}

// Each block owns a run of sprites: offset 0 is the background, 1 to 4 the petals, 5 the full
// flower, 6 the unlocked outline and 7 the locked one. Past the end of the list the result is null
// and callers leave the picture alone.
const Sprite* UnlockBlocks::Flower(int i, int offset) const {
    const size_t at = static_cast<size_t>(i * kFlowerSpritesPerBlock + offset);
    return at < allFlowers.size() ? &allFlowers[at] : nullptr;
}

void UnlockBlocks::Start() {
    // 1. The named parts of every card.
    cards.clear();
    // An empty handle still adds a blank card; skipping it would shift every later card to the
    // wrong block number.
    for (auto& b : blockButtons) cards.push_back(b ? BlockCard::Collect(*b) : BlockCard{});
    // 2. The objective table.
    blockObjects = kBlockObjectives;
    // 3. The player data's own list of open blocks.
    GameDataControl* gd = GameDataControl::gdControl;
    // Points at the player data's own list rather than a copy, so it must not be used after that
    // object is gone.
    blockUnlockData = gd ? &gd->blocksUnlocked : nullptr;

    const int n = static_cast<int>(cards.size());
    for (int i = 0; i < n; ++i) {
        BlockCard& c = cards[static_cast<size_t>(i)];
        PurchaseBlock* purchase =
            c.priceGroup ? c.priceGroup->GetComponent<PurchaseBlock>() : nullptr;
        // 4. and 5. The block number and its price.
        if (purchase) {
            // The number is set before SetPriceForBlock runs, and the price is read back only
            // afterwards, for the footer.
            purchase->blockNumber = i + 1;
            purchase->SetPriceForBlock();
        }
        // The remainder keeps the index inside the table: with 21 prices, a 22nd card wraps round
        // to the first.
        const int price = purchase ? purchase->purchasePrice
                                   : purchasePrices[static_cast<size_t>(i) % purchasePrices.size()];
        // 6. and 7. The footer and the size label.
        if (c.unlockText)
            c.unlockText->text = MenuText("campaignMenu_footer") + " " + FormatInt(price);
        if (c.blockSizeText && i < static_cast<int>(blockSizes.size()))
            c.blockSizeText->text = blockSizes[static_cast<size_t>(i)];
        // 8. The objective icons: child k of the objectives group shows slot k.
        if (GameObject* group = c.objectives.get();
            group && i < static_cast<int>(blockObjects.size())) {
            for (int k = 1; k <= 4; ++k) {
                // Child 0 is not an icon slot, so a group with three children fills only slots 1
                // and 2.
                if (k >= group->transform().childCount()) break;
                GameObject* slot = group->transform().GetChild(k)->gameObject();
                const Sprite* s = ObjectiveSprite(blockObjects[static_cast<size_t>(i)][k - 1]);
                if (!s) {
                    slot->SetActive(false);
                    continue;
                }
                if (auto* image = slot->GetComponent<UIImage>()) image->sprite = *s;
            }
        }
        // 9. The flower, with the locked outline.
        auto setFlower = [&](const Handle<UIImage>& image, int offset) {
            if (const Sprite* s = Flower(i, offset); s && image) image->sprite = *s;
        };
        setFlower(c.flowerBackground, 0);
        for (int k = 0; k < 4; ++k) setFlower(c.petals[k], k + 1);
        setFlower(c.flowerFull, 5);
        // Every card starts with the locked outline. ShowBlockOpen swaps it for the unlocked one,
        // so the open blocks must be handled after this loop.
        setFlower(c.flowerOutline, 7);
    }
    // 10. The open blocks.
    for (int i = 0; i < n; ++i)
        if (blockUnlockData && i < static_cast<int>(blockUnlockData->size()) &&
            (*blockUnlockData)[static_cast<size_t>(i)] == 1)
            ShowBlockOpen(i);
    // 11. A visit to the menu forgets the level, not the block.
    if (LevelManager* lm = LevelManager::levelManager) lm->level = 0;
    // 12. Level clicks.
    for (int i = 0; i < n; ++i) {
        // Captured by value, so each card's clicks keep their own block number after the loop
        // ends.
        const int block = i + 1;
        cards[static_cast<size_t>(i)].WireLevelClicks(
            lifetime(), [this, block](int level) { OnButtonClick(block, level); });
    }
    // 13. and 14. Levels won and secrets of the open blocks.
    for (int i = 0; i < n; ++i) {
        if (!blockUnlockData || i >= static_cast<int>(blockUnlockData->size()) ||
            (*blockUnlockData)[static_cast<size_t>(i)] != 1)
            continue;
        CheckLevelResultsAndUpdateDisplay(i);
        // The first block has no secrets record, so index 0 is left out.
        if (i >= 1) {
            CheckSecretsFoundForBlockAndUpdateDisplay(i);
            SwitchSecretFlowerDisplayToUnlocked(i);
        }
    }
}

void UnlockBlocks::ShowBlockOpen(int i) {
    BlockCard* c = Card(i);
    if (!c) return;
    c->ShowOpen(unlockedSprite);
    SwitchSecretFlowerDisplayToUnlocked(i);
}

void UnlockBlocks::CheckLevelResultsAndUpdateDisplay(int i) {
    BlockCard* c = Card(i);
    GameDataControl* gd = GameDataControl::gdControl;
    // Card rejects a negative index first, so it never reaches the cast to size_t below.
    if (!c || !gd || i >= static_cast<int>(gd->all_level_results.size())) return;
    const int won = c->ShowLevelsWon(gd->all_level_results[static_cast<size_t>(i)]);
    // The check marks appear only when the number won equals the number of level buttons on the
    // card.
    if (won == static_cast<int>(c->levelButtons.size())) UnhideCheckMark(i);
}

void UnlockBlocks::CheckSecretsFoundForBlockAndUpdateDisplay(int i) {
    GameDataControl* gd = GameDataControl::gdControl;
    // Records start at the second block, so card i reads record i - 1: card 3 uses record 2.
    if (i < 1 || !gd || i - 1 >= static_cast<int>(gd->blockSecretsUnlocked.size())) return;
    const std::vector<int>& r = gd->blockSecretsUnlocked[static_cast<size_t>(i - 1)];
    if (r.size() < 8) return;
    bool all = true;
    for (int k = 1; k <= 4; ++k) {
        // Slots 4 to 7 hold the level where each secret was found, and 0 means not found yet.
        // Levels {3, 0, 7, 0} show the markers of levels 3 and 7 and petals 1 and 3, but not the
        // full flower.
        const int level = r[static_cast<size_t>(3 + k)];
        if (level == 0) {
            all = false;
            continue;
        }
        RevealSecretDisplay(i, level);
        RevealSecretBlockDisplay(i, k);
    }
    // Petal number 5 stands for the full flower, shown once all four slots hold a level.
    if (all) RevealSecretBlockDisplay(i, 5);
}

void UnlockBlocks::RevealSecretDisplay(int i, int level) {
    BlockCard* c = Card(i);
    if (!c) return;
    // A level number the card has no button for is a damaged record: nothing to show.
    if (level < 1 || level > static_cast<int>(c->secretMarkers.size())) {
        Debug::LogWarning("Secret found in level " + FormatInt(level) + " of block " +
                          FormatInt(i + 1) + ", which has no such level");
        return;
    }
    if (GameObject* marker = c->secretMarkers[static_cast<size_t>(level - 1)].get())
        marker->SetActive(true);
}

void UnlockBlocks::RevealSecretBlockDisplay(int i, int petal) {
    BlockCard* c = Card(i);
    if (!c) return;
    // Numbers 1 to 4 pick a petal and 5 the full flower; another number gives null and nothing is
    // shown.
    UIImage* image = petal >= 1 && petal <= 4 ? c->petals[petal - 1].get()
                     : petal == 5             ? c->flowerFull.get()
                                              : nullptr;
    if (image) image->gameObject()->SetActive(true);
}

void UnlockBlocks::SwitchSecretFlowerDisplayToUnlocked(int i) {
    BlockCard* c = Card(i);
    if (!c || !c->flowerOutline) return;
    if (const Sprite* s = Flower(i, 6)) c->flowerOutline->sprite = *s;
}

void UnlockBlocks::UnhideCheckMark(int i) {
    if (BlockCard* c = Card(i)) c->ShowCheckMarks(true);
}

// Brings one card up to date without running Start again. Opening comes first, then the levels won
// and secrets already recorded are put on the card. Block 5 becomes index 4, and block 1 skips the
// secrets.
void UnlockBlocks::UnlockSpecificBlock(int blockNumber) {
    const int i = blockNumber - 1;
    ShowBlockOpen(i);
    CheckLevelResultsAndUpdateDisplay(i);
    if (i >= 1) CheckSecretsFoundForBlockAndUpdateDisplay(i);
}

void UnlockBlocks::OnButtonClick(int block, int lvl) {
    OpenLevelFromMenu(scrollClickPrevention.get(), 0, block, lvl);
}
