// The daily and extra cards' set-up, the date check and the day's draw, and their level clicks.
#include "game/menus/DailyPuzzles.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/ui/EventTrigger.h"
#include "game/localisation/LocalisedText.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/MenuTexts.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PropogateDrag.h"
#include "game/menus/PropogateDragVertical.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/menus/PurchaseExtraBlock.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/menus/TriggerFillButtons.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/TimeManager.h"

using namespace engine;

namespace {
// Keeps the day's puzzles and sets up the daily and extra cards. Start collects the cards, shows
// the daily ones from the player data and then starts the date check, which waits for the time
// source and compares the date's number with the one stored in the preferences. On a new number it
// draws fresh level indexes, resets the day's results, locks the daily cards and sets them up
// again. The app regaining focus repeats the check. Card 0 is the easy one and is opened at every
// set-up; card 1 is the hard one, opened only while hardUnlocked is set.
constexpr const char* kSeedKey = "dailySeedNumber";
constexpr int kEasyCard = 0;
constexpr int kHardCard = 1;
}  // namespace

DailyPuzzles::Draw DailyPuzzles::DrawDailies(int dateSeed) {
    return DrawDailies(dateSeed, DailyPoolSizes::OfContent());
}

DailyPuzzles::Draw DailyPuzzles::DrawDailies(int dateSeed, const DailyPoolSizes& pools) {
    // The draw reseeds the shared generator, so its state is kept here and put back at the end;
    // otherwise all later random numbers would follow from the date.
    const Random::State before = Random::state();
    Random::InitState(dateSeed);
    Draw d;
    auto fill = [](std::vector<int>& list, int poolSize) {
        // A pool smaller than a card limits the list to the pool's size. Without that the loop
        // would wait forever for a new index, since repeats are thrown away.
        const int wanted = std::min(kLevelsPerDailyCard, std::max(poolSize, 0));
        while (static_cast<int>(list.size()) < wanted) {
            const int index = Random::Range(0, poolSize);
            if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
        }
    };
    // Both lists come from one random sequence, so the order of these calls and the size of the
    // easy pool also decide which hard levels are drawn.
    fill(d.easy, pools.easy);
    fill(d.hard, pools.hard);
    Random::SetState(before);
    return d;
}

void DailyPuzzles::Start() {
    const DailyPoolSizes pools = DailyPoolSizes::OfContent();
    numberOfEasyLevels = pools.easy;
    numberOfHardLevels = pools.hard;
    // 1. The list's click guard.
    if (auto* fill = GetComponent<TriggerFillButtons>())
        scrollClickPrevention = fill->scrollPrevent;
    dailyCards.clear();
    extraCards.clear();
    // An empty slot still gets an empty card, which keeps the hard card at index 1.
    for (auto& c : dailyPuzzle_BlockButtons)
        dailyCards.push_back(c ? BlockCard::Collect(*c) : BlockCard{});
    for (auto& c : extras_BlockButtons)
        extraCards.push_back(c ? BlockCard::Collect(*c) : BlockCard{});

    // 2. The daily cards as the player data has them.
    SetUpDailyCards();
    // 3. The date check.
    StartDateCheck();

    // 4. The extra card.
    GameDataControl* gd = GameDataControl::gdControl;
    const bool extraOpen = gd && gd->extraBlock1Unlocked;
    for (BlockCard& c : extraCards) {
        if (extraOpen) continue;
        auto* purchase = c.priceGroup ? c.priceGroup->GetComponent<PurchaseExtraBlock>() : nullptr;
        if (purchase) purchase->SetPriceForBlock();
        const int price = purchase ? purchase->purchasePrice : PurchaseExtraBlock::kDefaultPrice;
        if (c.unlockText)
            c.unlockText->text = MenuText("campaignMenu_footer") + " " + FormatInt(price);
    }
    if (extraOpen) UnlockExtraBlock(0);
    for (BlockCard& c : extraCards) {
        // Blocks 1 and 2 are the daily cards, so the extra cards' clicks go out as block 3.
        c.WireLevelClicks(lifetime(), [this](int level) { OnButtonClick(3, level); });
        if (gd) c.ShowLevelsWon(gd->extra_level_block_1_results);
    }
}

// Runs at start and again after a new draw. It adds click handlers each time, so the second caller
// clears the old ones beforehand.
void DailyPuzzles::SetUpDailyCards() {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    easyLevelsIndex = &gd->daily_easyLevel_Indexes;
    hardLevelsIndex = &gd->daily_hardLevel_Indexes;
    const int n = static_cast<int>(dailyCards.size());
    if (!gd->hardUnlocked && n > kHardCard) {
        BlockCard& hard = dailyCards[kHardCard];
        if (hard.priceGroup)
            if (auto* p = hard.priceGroup->GetComponent<PurchaseDailyBlock>())
                p->SetPriceForBlock();
        if (hard.unlockText)
            hard.unlockText->text =
                MenuText("campaignMenu_footer") + " " + MenuText("storeMenu_free");
    }
    for (int c = 0; c < n; ++c)
        if (c == kEasyCard || gd->hardUnlocked)
            dailyCards[static_cast<size_t>(c)].ShowOpen(unlockedSprite);
    // The hard card is wired even while locked, so UnlockHardBlock has no handlers to add.
    for (int c = 0; c < n; ++c) {
        const int block = c + 1;
        dailyCards[static_cast<size_t>(c)].WireLevelClicks(
            lifetime(), [this, block](int level) { OnButtonClick(block, level); });
    }
    // The results lie in one list, the easy card's first and the hard card's from
    // kLevelsPerDailyCard on.
    for (int c = 0; c < n; ++c)
        if (c == kEasyCard || gd->hardUnlocked)
            dailyCards[static_cast<size_t>(c)].ShowLevelsWon(
                gd->daily_level_results, static_cast<size_t>(kLevelsPerDailyCard * c));
}

void DailyPuzzles::StartDateCheck() {
    // Read again for every check, so the comparison is with the last stored date; 0 stands for
    // none stored yet.
    seed = PlayerPrefs::GetInt(kSeedKey, 0);
    StartCoroutine(CheckDate());
}

Routine DailyPuzzles::CheckDate() {
    Debug::Log("Getting The Date For Daily Puzzles.");
    TimeManager* tm = TimeManager::sharedInstance;
    if (!tm) {
        Debug::LogWarning("No time source: the daily puzzles stay as they are");
        co_return;
    }
    Handle<TimeManager> time(tm);
    co_await tm->getTime();
    // The time source may be destroyed during the wait, so the handle is tested before it is used
    // again.
    if (!time) co_return;
    const int newSeed = time->getCurrentDateNow();
    if (newSeed == seed) {
        Debug::Log("Dailies From GameData");
    } else {
        Debug::Log("Dailies From NewSeed");
        seed = newSeed;
        PlayerPrefs::SetInt(kSeedKey, seed);
        SelectRandomDailyPuzzles(seed);
        SetupDailyBlocksFromNewSeed();
    }
    // Counted only when a check gets to its end. Until then OnApplicationFocus does nothing, so
    // gaining focus during the first check does not start a second one.
    ++checkDateCounter;
    SetDateDisplay();
}

void DailyPuzzles::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || checkDateCounter <= 0) return;
    Debug::Log("Has Focus, Checking Daily Puzzle Date.");
    StartDateCheck();
}

void DailyPuzzles::SelectRandomDailyPuzzles(int dateSeed) {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    // The pointers lead straight into the player data, so clearing and filling the lists changes
    // what the next save writes.
    easyLevelsIndex = &gd->daily_easyLevel_Indexes;
    hardLevelsIndex = &gd->daily_hardLevel_Indexes;
    easyLevelsIndex->clear();
    hardLevelsIndex->clear();
    const Draw d = DrawDailies(dateSeed);
    *easyLevelsIndex = d.easy;
    *hardLevelsIndex = d.hard;
    ResetGameDataWithNewPuzzles();
}

void DailyPuzzles::ResetGameDataWithNewPuzzles() {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    gd->hardUnlocked = false;
    // One zero per level of both daily cards, so yesterday's wins don't show on the new puzzles.
    gd->daily_level_results = std::vector<int>(2 * kLevelsPerDailyCard, 0);
    // Copies only when the pointer leads to some other list; after SelectRandomDailyPuzzles it is
    // the player data's own.
    if (easyLevelsIndex && easyLevelsIndex != &gd->daily_easyLevel_Indexes)
        gd->daily_easyLevel_Indexes = *easyLevelsIndex;
    if (hardLevelsIndex && hardLevelsIndex != &gd->daily_hardLevel_Indexes)
        gd->daily_hardLevel_Indexes = *hardLevelsIndex;
    gd->SavePlayerData();
}

void DailyPuzzles::SetupDailyBlocksFromNewSeed() {
    Debug::Log("Reseting Daily Blocks");
    for (BlockCard& c : dailyCards) {
        for (auto& b : c.levelButtons) {
            GameObject* o = b.get();
            if (!o) continue;
            // This drops the click handlers along with every other trigger. The drag components
            // are therefore called after it, and SetUpDailyCards wires the clicks anew.
            if (auto* trigger = o->GetComponent<EventTrigger>()) trigger->triggers.clear();
            if (auto* d = o->GetComponent<PropogateDrag>()) d->PropogateAgain();
            if (auto* d = o->GetComponent<PropogateDragVertical>()) d->ProprogateAgain();
        }
        ExpandableButton* e = c.expand.get();
        // The easy card is locked here too, which wipes its old tints and check marks;
        // SetUpDailyCards then opens it again.
        c.ShowLocked(e && e->adBlock ? lockedSprite_Ad : lockedSprite);
    }
    SetUpDailyCards();
}

void DailyPuzzles::SetDateDisplay() {
    TimeManager* tm = TimeManager::sharedInstance;
    Text* label = dateText.get();
    if (!tm || !label) return;
    const std::string& date = tm->_currentDate;
    std::vector<std::string> parts;
    size_t from = 0;
    // Splits at the dashes: "12-17-2026" gives "12", "17" and "2026", read below as month, day and
    // year.
    while (true) {
        const size_t dash = date.find('-', from);
        parts.push_back(
            date.substr(from, dash == std::string::npos ? std::string::npos : dash - from));
        if (dash == std::string::npos) break;
        from = dash + 1;
    }
    // A date of another shape, such as an empty one, leaves the label's text unchanged.
    if (parts.size() != 3 || parts[2].size() < 2) return;
    // Written as the player's language writes dates: 12/17/26 in English, 17.12.26 in German.
    label->text = LocalisedDate(std::atoi(parts[0].c_str()), std::atoi(parts[1].c_str()),
                                std::atoi(parts[2].c_str()));
}

void DailyPuzzles::OnButtonClick(int block, int lvl) {
    OpenLevelFromMenu(scrollClickPrevention.get(), 1, block, lvl);
}

// Changes only the card's look; hardUnlocked is not set here, and a later set-up goes by that
// flag.
void DailyPuzzles::UnlockHardBlock() {
    if (static_cast<int>(dailyCards.size()) <= kHardCard) return;
    BlockCard& hard = dailyCards[kHardCard];
    hard.ShowOpen(unlockedSprite);
    // The progress label may still count a day gone by.
    if (GameDataControl* gd = GameDataControl::gdControl)
        hard.ShowLevelsWon(gd->daily_level_results, kLevelsPerDailyCard * kHardCard);
}

// Serves both a fresh purchase and Start, which calls it for index 0 when the player data already
// has the block. An index outside the list is ignored.
void DailyPuzzles::UnlockExtraBlock(int index) {
    if (index < 0 || index >= static_cast<int>(extraCards.size())) return;
    BlockCard& c = extraCards[static_cast<size_t>(index)];
    c.ShowOpen(unlockedSprite);
    if (GameDataControl* gd = GameDataControl::gdControl)
        c.ShowLevelsWon(gd->extra_level_block_1_results);
}
