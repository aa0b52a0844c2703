// Tests of the daily puzzles: the draw from the date seed, the date check at the menu's start and
// on return to the foreground, the hard card opened by video, and the extra card bought once.
#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/menus/DailyPuzzles.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/menus/PurchaseExtraBlock.h"
#include "game/scenes/HelpInterface.h"
#include "tests/game/menus/MenuFixture.h"

namespace testmenu {
namespace {

using engine::Button;
using engine::Debug;
using engine::FindGameObject;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Text;
using engine::UIImage;

// The day's draw is what every machine shows on that date, so it is written down here: the
// engine's generator seeded with 12172026 draws these ten indexes, in this order.
TEST(DailyDraw, TheSeedOfADateDrawsTheSameTenLevelsEverywhere) {
    // Comparing whole vectors pins the order as well as the numbers, so a change in how the draw
    // uses the generator shows up here even if its results are still distinct and in range.
    const DailyPuzzles::Draw d = DailyPuzzles::DrawDailies(12172026);
    EXPECT_EQ(d.easy, (std::vector<int>{1, 114, 257, 15, 120}));
    EXPECT_EQ(d.hard, (std::vector<int>{724, 243, 74, 31, 791}));
}

TEST(DailyDraw, DrawsAreDistinctInTheirPoolsAndLeaveTheGeneratorAsItWas) {
    // Puts the shared generator in a known state. DrawDailies works from its own seed, so it has
    // to put this state back, or other users of the generator would repeat the same sequence after
    // each draw.
    engine::Random::InitState(99);
    const engine::Random::State before = engine::Random::state();
    // A whole year of dates, each drawn twice.
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            // Packs the date as month, day and year digits, so 5 January 2027 gives 1052027. Days
            // run to 31 in each month, which includes dates such as 31 February; the draw just
            // needs a number, so they serve as extra seeds.
            const int seed = month * 1000000 + day * 10000 + 2027;
            const DailyPuzzles::Draw d = DailyPuzzles::DrawDailies(seed);
            EXPECT_EQ(d.easy, DailyPuzzles::DrawDailies(seed).easy);
            ASSERT_EQ(d.easy.size(), 5u);
            ASSERT_EQ(d.hard.size(), 5u);
            // A set drops duplicates, so a size of 5 means that no level was drawn twice within
            // one list. Easy and hard are checked separately because each indexes its own pool.
            EXPECT_EQ(std::set<int>(d.easy.begin(), d.easy.end()).size(), 5u) << seed;
            EXPECT_EQ(std::set<int>(d.hard.begin(), d.hard.end()).size(), 5u) << seed;
            for (int i : d.easy) EXPECT_TRUE(i >= 0 && i < DailyPuzzles::kEasyPoolSize);
            for (int i : d.hard) EXPECT_TRUE(i >= 0 && i < DailyPuzzles::kHardPoolSize);
        }
    }
    const engine::Random::State after = engine::Random::state();
    // Compares the state word by word with the copy taken before the loops, after two draws for
    // each of the 372 seeds.
    EXPECT_TRUE(std::equal(std::begin(before.s), std::end(before.s), std::begin(after.s)));
}

TEST(DailyDraw, TheDateSeedIsMonthDayAndYearDigits) {
    EXPECT_EQ(TimeManager::DateNumber("12-17-2026"), 12172026);
    // The result is a number, so the leading zero of the month is lost and seven digits remain.
    EXPECT_EQ(TimeManager::DateNumber("01-05-2027"), 1052027);
    EXPECT_EQ(TimeManager::DateNumber(""), 0);
    // One stray character makes the whole date invalid: the result is 0, as for an empty string,
    // and not a seed built from the readable parts.
    EXPECT_EQ(TimeManager::DateNumber("1x-05-2027"), 0);
}

TEST_F(MenuTest, AFreshInstallDrawsTheDaysPuzzlesAndLocksTheHardCard) {
    OpenMenu();
    EXPECT_TRUE(Logged("Dailies From NewSeed"));
    EXPECT_TRUE(Logged("Saved Player Data To Local File"));
    // Draws again from the seed expected for the test server's date. The draw depends on the seed
    // alone, so this must match what the menu stored in the player data.
    const DailyPuzzles::Draw d = DailyPuzzles::DrawDailies(12172026);
    auto menu = Menu();
    EXPECT_EQ(menu["seed"], 12172026);
    // The day's state lives in two places: the seed in the preferences, the drawn indexes and the
    // hard card's lock in the player data.
    EXPECT_EQ(PlayerPrefs::GetInt("dailySeedNumber"), 12172026);
    EXPECT_EQ(Gd().daily_easyLevel_Indexes, d.easy);
    EXPECT_EQ(Gd().daily_hardLevel_Indexes, d.hard);
    EXPECT_EQ(menu["date"], "12/17/26");
    // Entry 0 of the daily list is the easy card, which starts open, and entry 1 is the hard card,
    // which starts locked.
    EXPECT_TRUE(menu["daily"][0]["open"]);
    EXPECT_EQ(menu["daily"][0]["progress"], "0/5");
    EXPECT_FALSE(menu["daily"][1]["open"]);
    EXPECT_EQ(menu["daily"][1]["price"], "Free");
    EXPECT_EQ(menu["daily"][1]["footer"], "Unlock for Free");
    EXPECT_FALSE(Gd().hardUnlocked);
}

TEST_F(MenuTest, TheSameDateKeepsTheDaysResultsAndTheOpenHardCard) {
    OpenMenu();
    Gd().hardUnlocked = true;
    Gd().daily_level_results[0] = 1;
    // The ten results share one list, easy levels at 0 to 4 and hard levels at 5 to 9. Index 6 is
    // therefore the second hard level, and each card below shows 1/5.
    Gd().daily_level_results[6] = 1;
    const std::vector<int> easy = Gd().daily_easyLevel_Indexes;
    // The first opening drew from a new seed and logged it, so the log must be emptied before the
    // absence of that line can be checked.
    Debug::ClearCaptured();
    OpenMenu();
    EXPECT_TRUE(Logged("Dailies From GameData"));
    EXPECT_FALSE(Logged("Dailies From NewSeed"));
    auto menu = Menu();
    EXPECT_TRUE(menu["daily"][1]["open"]);
    EXPECT_EQ(menu["daily"][0]["progress"], "1/5");
    EXPECT_EQ(menu["daily"][1]["progress"], "1/5");
    EXPECT_EQ(Gd().daily_easyLevel_Indexes, easy);
}

TEST_F(MenuTest, ANewDaySeenOnReturnToTheAppRedrawsAndLocksTheHardCard) {
    OpenMenu();
    Gd().hardUnlocked = true;
    Gd().daily_level_results = {1, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    // Reopening on the same date rebuilds the hard card as open, so the later check that it is
    // locked sees a real change.
    OpenMenu();
    ASSERT_TRUE(Menu()["daily"][1]["open"]);

    // Five seconds past midnight by the server's clock, so the date has changed while the menu
    // stayed open.
    server->SetDate("Fri, 18 Dec 2026 00:00:05 GMT");
    Debug::ClearCaptured();
    Run("focus off");
    Run("focus on");
    // Regaining focus only starts the date request. The redraw happens when the answer arrives, so
    // checks made before this wait could still see the old day.
    Run("network wait");
    EXPECT_TRUE(Logged("Has Focus, Checking Daily Puzzle Date."));
    EXPECT_TRUE(Logged("Dailies From NewSeed"));
    const DailyPuzzles::Draw d = DailyPuzzles::DrawDailies(12182026);
    EXPECT_EQ(Gd().daily_easyLevel_Indexes, d.easy);
    EXPECT_EQ(Gd().daily_hardLevel_Indexes, d.hard);
    // Yesterday's wins must go with yesterday's levels; results left in place would count for new
    // puzzles at the same positions.
    EXPECT_EQ(Gd().daily_level_results, std::vector<int>(10, 0));
    EXPECT_FALSE(Gd().hardUnlocked);
    auto menu = Menu();
    EXPECT_EQ(menu["seed"], 12182026);
    EXPECT_EQ(menu["date"], "12/18/26");
    EXPECT_FALSE(menu["daily"][1]["open"]);
    EXPECT_TRUE(menu["daily"][1]["priceShown"]);
    EXPECT_EQ(menu["daily"][0]["progress"], "0/5");
    EXPECT_FALSE(menu["daily"][0]["checkMark"]);

    // The rebuilt cards still start their levels.
    Run("click DailyEasy_Header");
    Run("step 0.6");
    Run("click DailyEasy_LevelButton_2");
    EXPECT_TRUE(Logged("Loading Block 1 Level 2"));
    // Scroll 1 marks a level from the daily cards, with block 1 for the easy one. That is how it
    // differs from campaign block 1 level 2, although the log line reads the same.
    EXPECT_EQ(LevelManager::levelManager->scroll, 1);
    EXPECT_EQ(LevelManager::levelManager->block, 1);
    EXPECT_EQ(LevelManager::levelManager->level, 2);
}

TEST_F(MenuTest, WithoutANetworkTheDeviceClockGivesTheDate) {
    // The network goes off and the clock is set before the menu opens, because the date is looked
    // up at its start.
    Run("network off");
    Run("clock set 2027-01-05 08:30:00");
    OpenMenu();
    EXPECT_TRUE(Logged("Error Connecting to Internet, Grabbing Local DateTime"));
    auto menu = Menu();
    // The seed loses the month's leading zero while the displayed date keeps it: 1052027 against
    // 01/05/27.
    EXPECT_EQ(menu["seed"], 1052027);
    EXPECT_EQ(menu["date"], "01/05/27");
}

TEST_F(MenuTest, AWatchedVideoOpensTheHardCardForTheDay) {
    OpenMenu();
    auto* price = engine::FindGameObject("Daily_Hard", true)->FindDescendant("Price_GRP");
    // Calls the handler behind the price button directly. The card is unlocked, saved and expanded
    // by the time the call returns, so no step is needed before the checks.
    price->GetComponent<PurchaseDailyBlock>()->OnBlockPriceClickHard();
    EXPECT_TRUE(Gd().hardUnlocked);
    EXPECT_TRUE(Logged("Saved Player Data To Local File"));
    // The hard card is paid for with a video, so a player without coins can open it and the
    // balance stays at 0.
    EXPECT_EQ(Gd().coinsTotal, 0);
    auto hard = Menu()["daily"][1];
    EXPECT_TRUE(hard["open"]);
    EXPECT_TRUE(hard["expanded"]);
    EXPECT_EQ(hard["progress"], "0/5");
}

TEST_F(MenuTest, TheExtraCardIsBoughtOnce) {
    OpenMenuWith([](GameDataControl& gd) {
        gd.coinsEarned = 200;
        gd.coinsTotal = 200;
    });
    Run("click BuyExtra");
    EXPECT_TRUE(Logged("Extra Block unlocked for 75 coins."));
    EXPECT_TRUE(Gd().extraBlock1Unlocked);
    // 200 coins less the price of 75 leave 125, and the spent counter grows by the same 75.
    EXPECT_EQ(Gd().coinsTotal, 125);
    EXPECT_EQ(Gd().coinsSpent, 75);
    auto extra = Menu()["extra"][0];
    EXPECT_TRUE(extra["open"]);
    EXPECT_TRUE(extra["expanded"]);
    EXPECT_EQ(extra["progress"], "0/20");

    Debug::ClearCaptured();
    auto* price = engine::FindGameObject("Extra_1", true)->FindDescendant("Price_GRP");
    // The open card has no price to tap, so the second purchase goes straight to the handler. With
    // 125 coins left the price could be paid again, so the refusal has to come from the unlocked
    // flag.
    price->GetComponent<PurchaseExtraBlock>()->OnBlockPriceClick();
    EXPECT_TRUE(Logged("Something went wrong this block has already been payed for!"));
    EXPECT_EQ(Gd().coinsTotal, 125);

    // A new day never takes the extra card back.
    server->SetDate("Fri, 18 Dec 2026 09:00:00 GMT");
    OpenMenu();
    // Confirms that the new day's draw really ran, since that is the step that locks the hard card
    // again and must leave the extra card alone.
    EXPECT_TRUE(Logged("Dailies From NewSeed"));
    EXPECT_TRUE(Menu()["extra"][0]["open"]);
}

// The bonus page in the player's language: card titles, the free price and its footer, and the
// date written the way that language writes dates.
TEST_F(MenuTest, TheBonusPageSpeaksThePlayersLanguageAndWritesItsDates) {
    struct Case {
        const char* language;
        const char* date;
        const char* title;
        const char* price;
        const char* footer;
    };
    for (const Case& c : std::vector<Case>{
             {"English", "12/17/26", "Daily Hard", "Free", "Unlock for Free"},
             {"German", "17.12.26", "Tagesrätsel schwer", "Gratis", "Freischalten für Gratis"},
             {"French", "17/12/26", "Difficile du jour", "Gratuit", "Débloquer pour Gratuit"},
             {"Japan", "2026年12月17日", "今日のパズル・むずかしい", "無料", "解放コスト 無料"},
             {"Korean", "2026년 12월 17일", "오늘의 퍼즐: 어려움", "무료", "잠금 해제 무료"},
         }) {
        SCOPED_TRACE(c.language);
        // The language is set before the menu opens so that the cards and the date are built with
        // it. Each pass opens the menu afresh on the same day.
        Run(std::string("prefs set Language string ") + c.language);
        OpenMenu();
        auto menu = Menu();
        EXPECT_EQ(menu["date"], c.date);
        EXPECT_EQ(menu["daily"][1]["price"], c.price);
        EXPECT_EQ(menu["daily"][1]["footer"], c.footer);
        GameObject* title = FindGameObject("Daily_Hard", true)->FindDescendant("TitleText");
        EXPECT_EQ(title->GetComponent<Text>()->text, c.title);
    }
}

// The hard card's two video buttons need the internet: half a second into a menu without it,
// both show the disconnected picture, take no taps, and no longer promise "Free".
TEST_F(MenuTest, OfflineTheHardCardsVideoButtonsShowThemselvesDisconnected) {
    // The online pass is the control: it shows that the same buttons normally have their picture,
    // taps and texts, so the offline differences come from the missing network.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Run(online ? "network on" : "network off");
        OpenMenu();
        GameObject* card = FindGameObject("Daily_Hard", true);
        card->GetComponentInChildren<ExpandableButton>(true)->OnExpandClick();  // shows the footer
        // One second covers both the card's expansion and the half second after which the buttons
        // change.
        Run("step 1");
        GameObject* priceButton = card->FindDescendant("DailyHard_Unlock");
        GameObject* footerButton = card->FindDescendant(help_interface::kHardFooterVideoButton);
        ASSERT_NE(priceButton, nullptr);
        ASSERT_NE(footerButton, nullptr);
        for (GameObject* b : {priceButton, footerButton}) {
            SCOPED_TRACE(b->name);
            auto* image = b->GetComponent<UIImage>();
            // Comparing two truth values checks both directions at once: the disconnected picture
            // must be there offline and must be absent online.
            EXPECT_EQ(image->sprite.key == "ui/icon/no_internet", !online);
            EXPECT_EQ(image->raycastTarget, online);
            // Only the offline pass checks interactable, so the online pass makes no claim about
            // it.
            if (!online) {
                EXPECT_FALSE(b->GetComponent<Button>()->interactable());
            }
        }
        auto hard = Menu()["daily"][1];
        // Offline both texts become empty strings, so the price label and the footer have to be
        // cleared together.
        EXPECT_EQ(hard["price"], online ? "Free" : "");
        EXPECT_EQ(hard["footer"], online ? "Unlock for Free" : "");
    }
}

// The bonus page's notice waits for the player's first visit of the page, then slides in whole:
// it is not half-way off the page, or gone, by the time the player gets there.
TEST_F(MenuTest, TheBonusNoticeSlidesInWhenThePageIsFirstVisited) {
    OpenMenu();
    GameObject* notice = FindGameObject("NoticeText", true);
    ASSERT_NE(notice, nullptr);
    // Five seconds on the campaign page are enough for the notice to come and go, as the later
    // step of the same length shows. A notice started with the menu would be missed here.
    Run("step 5");
    EXPECT_FALSE(notice->activeSelf()) << "nobody has looked at the bonus page yet";
    Run("click RightArrow");
    Run("step 1");
    ASSERT_TRUE(notice->activeSelf());
    // One second after the page change the slide must be over, with the text exactly at its
    // resting place and not merely close to the page.
    EXPECT_FLOAT_EQ(notice->transform().localPosition.x, 0) << "at rest in the middle";
    EXPECT_EQ(notice->GetComponent<Text>()->text, "New daily puzzles every day!");
    Run("step 5");
    EXPECT_FALSE(notice->activeSelf()) << "it leaves after its hold";
    Run("click LeftArrow");
    Run("step 1");
    // A second visit to the page within the same menu. The notice has to remember that it was
    // shown, because the page change alone would start it again.
    Run("click RightArrow");
    Run("step 1");
    EXPECT_FALSE(notice->activeSelf()) << "once a visit of the menu";
}

}  // namespace
}  // namespace testmenu
