// The bonus page: two daily cards drawn from the date seed every calendar day, and the extra card.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/menus/BlockCard.h"
#include "game/menus/DailyOpener.h"
#include "game/menus/DailyPools.h"

class ScrollClickPrevention;

class DailyPuzzles : public DailyOpener {
public:
    static constexpr int kLevelsPerDailyCard = 5;
    static constexpr int kExtraLevels = 20;

    std::vector<engine::Handle<engine::GameObject>> dailyPuzzle_BlockButtons;  // easy, hard
    std::vector<engine::Handle<engine::GameObject>> extras_BlockButtons;
    engine::Sprite unlockedSprite;
    engine::Sprite lockedSprite;
    engine::Sprite lockedSprite_Ad;
    engine::Handle<engine::Text> dateText;
    int seed = 0;
    engine::Handle<ScrollClickPrevention> scrollClickPrevention;
    std::vector<int>* easyLevelsIndex = nullptr;  // the player data's own lists
    std::vector<int>* hardLevelsIndex = nullptr;
    int checkDateCounter = 0;
    // Kept as settings: the pools' sizes as the content has them, set at Start; the draw reads
    // the content itself.
    int numberOfEasyLevels = 0;
    int numberOfHardLevels = 0;

    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

    void OnButtonClick(int block, int lvl);
    void UnlockHardBlock() override;
    void UnlockExtraBlock(int index) override;
    void SelectRandomDailyPuzzles(int dateSeed);
    void ResetGameDataWithNewPuzzles();
    void SetupDailyBlocksFromNewSeed();
    void SetDateDisplay();

    // The day's draw for a date seed: five distinct easy and five distinct hard pool indexes
    // from the engine's generator seeded with the date, each below its pool's size (a pool of
    // fewer images gives all it has). The generator's state is put back afterwards, so later
    // draws of the game neither follow the date nor lose their own sequence. Without pools, the
    // pools of the content the game runs on.
    struct Draw {
        std::vector<int> easy, hard;
    };
    static Draw DrawDailies(int dateSeed);
    static Draw DrawDailies(int dateSeed, const DailyPoolSizes& pools);

    std::vector<BlockCard> dailyCards;
    std::vector<BlockCard> extraCards;

private:
    void SetUpDailyCards();
    void StartDateCheck();
    engine::Routine CheckDate();
};
