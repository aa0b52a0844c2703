// Scene tests of the campaign page: the cards built from the player data, buying blocks, the
// levels-won and secrets displays, and level clicks with and without a scroll under way.
#include "game/common/BlinkingText.h"
#include "game/menus/PurchaseBlock.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/menus/UnlockBlocks.h"
#include "tests/game/menus/MenuFixture.h"

namespace testmenu {
namespace {

using engine::Debug;

TEST_F(MenuTest, FreshMenuShowsOnlyBlockOneOpenAndEveryOtherBlockWithItsPrice) {
    // The three arguments are scroll, block and level. Selecting a block and level other than the
    // defaults first is what gives the last two checks meaning: level 3 must come back as 0 while
    // block 7 stays.
    Run("select 0 7 3");
    OpenMenu();
    auto first = Card(1);
    EXPECT_TRUE(first["open"]);
    EXPECT_EQ(first["progress"], "0/10");
    EXPECT_TRUE(first["progressShown"]);
    EXPECT_FALSE(first["priceShown"]);
    EXPECT_FALSE(first["footerShown"]);
    EXPECT_FALSE(first["checkMark"]);
    // Blocks are numbered from 1 but the price and unlock tables start at 0, so block 2 reads
    // purchasePrices[1]. Taking the expected text from the same table keeps the test valid when a
    // price changes.
    for (int block = 2; block <= 21; ++block) {
        auto card = Card(block);
        const std::string price = std::to_string(UnlockBlocks::purchasePrices[block - 1]);
        EXPECT_FALSE(card["open"]) << block;
        EXPECT_TRUE(card["priceShown"]) << block;
        EXPECT_EQ(card["price"], price) << block;
        EXPECT_EQ(card["footer"], "Unlock for " + price) << block;
    }
    // A visit to the menu forgets the level and keeps the block.
    EXPECT_EQ(LevelManager::levelManager->level, 0);
    EXPECT_EQ(LevelManager::levelManager->block, 7);
}

TEST_F(MenuTest, ShortOfCoinsLogsBothNumbersAndChangesNothing) {
    // 74 is one coin below block 2's price of 75, the closest amount that must still be refused.
    OpenMenuWith([](GameDataControl& gd) { gd.coinsTotal = 74; });
    // Opening a menu can itself log a save, so the log is emptied before the click; otherwise the
    // check that nothing was saved could fail for the wrong reason.
    Debug::ClearCaptured();
    Run("click BuyBlock_2");
    EXPECT_TRUE(Logged("You don't have enough coins. It costs 75 coins. You have 74."));
    EXPECT_FALSE(Logged("Saved Player Data To Local File"));
    EXPECT_EQ(Gd().coinsTotal, 74);
    EXPECT_EQ(Gd().coinsSpent, 0);
    EXPECT_EQ(Gd().blocksUnlocked[1], 0);
    EXPECT_FALSE(Card(2)["open"]);
    // The refusal: the menu view shakes and the bank's label blinks three times.
    auto* view = engine::FindGameObject("MenuView");
    ASSERT_NE(view, nullptr);
    // Sampled before more time is stepped, while the shake still holds the view off its origin.
    // Half a second later it must be back at exactly zero, or each refusal would leave the page
    // displaced.
    EXPECT_NE(view->transform().localPosition.xy(), (engine::Vector2{0, 0}));
    auto* blink = engine::FindObjectOfType<BlinkingText>();
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->numberOfTimes, 3);
    Run("step 0.5");
    EXPECT_EQ(view->transform().localPosition.xy(), (engine::Vector2{0, 0}));
}

TEST_F(MenuTest, BuyingBlockTwoWithExactlyItsPriceOpensExpandsAndSaves) {
    OpenMenuWith([](GameDataControl& gd) {
        // Earned and total are set together so the counters still add up after the purchase: 75
        // earned, 75 spent, 0 left.
        gd.coinsEarned = 75;
        gd.coinsTotal = 75;
    });
    Debug::ClearCaptured();
    Run("click BuyBlock_2");
    EXPECT_TRUE(Logged("Block 2 unlocked for 75 coins."));
    EXPECT_TRUE(Logged("Saved Player Data To Local File"));
    EXPECT_EQ(Gd().coinsTotal, 0);
    EXPECT_EQ(Gd().coinsSpent, 75);
    EXPECT_EQ(Gd().blocksUnlocked[1], 1);
    auto card = Card(2);
    EXPECT_TRUE(card["open"]);
    EXPECT_TRUE(card["expanded"]);
    EXPECT_EQ(card["progress"], "0/10");
    EXPECT_FALSE(card["priceShown"]);
    EXPECT_FALSE(card["footerShown"]);

    // The purchase is in the file: a fresh load still has it.
    Gd().blocksUnlocked[1] = 0;
    // The flag was cleared in memory only, so a 1 after this load can have come from nowhere but
    // the file.
    Gd().LoadPlayerData();
    EXPECT_EQ(Gd().blocksUnlocked[1], 1);
    EXPECT_EQ(Gd().coinsTotal, 0);

    // A second purchase of an open block is refused without charging.
    Gd().coinsTotal = 500;
    OpenMenu();
    // An open card hides its price, so the handler is called directly instead of through a click.
    // The 500 coins cover the price, which leaves the already-open check as the reason for the
    // refusal.
    auto* price = engine::FindGameObject("Block_2", true)->FindDescendant("Price_GRP");
    price->GetComponent<PurchaseBlock>()->OnBlockPriceClick();
    EXPECT_TRUE(Logged("Something went wrong this block has already been payed for!"));
    EXPECT_EQ(Gd().coinsTotal, 500);
}

TEST_F(MenuTest, CheckMarkNeedsEveryLevelOfTheBlockWon) {
    struct Case {
        int won;
        const char* progress;
        bool checkMark;
    };
    for (Case c : {Case{20, "20/20", true}, Case{19, "19/20", false}}) {
        OpenMenuWith([&](GameDataControl& gd) {
            gd.blocksUnlocked[4] = 1;
            gd.all_level_results[4] = std::vector<int>(20, 0);
            // Wins fill the list from the front, so the 19 case leaves just the last level at 0
            // and the check mark must stay away.
            for (int l = 0; l < c.won; ++l) gd.all_level_results[4][l] = 1;
        });
        auto card = Card(5);
        EXPECT_EQ(card["progress"], c.progress);
        EXPECT_EQ(card["checkMark"], c.checkMark) << c.won;
    }
}

TEST_F(MenuTest, SecretsShowTheirLevelsMarkersAndPetals) {
    OpenMenuWith([](GameDataControl& gd) {
        gd.blocksUnlocked[4] = 1;
        // Block 5's record sits at index 3: secrets 1, 3 and 4 found in levels 3, 12 and 7.
        gd.blockSecretsUnlocked[3] = {1, 0, 1, 1, 3, 0, 12, 7};
    });
    auto card = Card(5);
    // The record holds four found flags, then the four level numbers in the same order. Markers
    // come out sorted by level, so 3, 12, 7 becomes 3, 7, 12, and the unfound secret 2 with level
    // 0 adds none.
    EXPECT_EQ(card["secretMarkers"], (nlohmann::ordered_json{3, 7, 12}));
    // Petals are numbered by the secret's place among the flags, starting at 1, so flags 1, 0, 1,
    // 1 give petals 1, 3 and 4.
    EXPECT_EQ(card["petals"], (nlohmann::ordered_json{1, 3, 4}));
    EXPECT_FALSE(card["fullFlower"]);

    OpenMenuWith(
        [](GameDataControl& gd) { gd.blockSecretsUnlocked[3] = {1, 1, 1, 1, 3, 5, 12, 7}; });
    EXPECT_TRUE(Card(5)["fullFlower"]);
}

TEST_F(MenuTest, LevelClickStartsTheLevelUnlessTheListIsScrolling) {
    OpenMenuWith([](GameDataControl& gd) { gd.blocksUnlocked[8] = 1; });
    Run("click Block9_Header");
    // Gives the card time to finish expanding; the level buttons clicked below belong to its
    // opened body.
    Run("step 0.6");
    ASSERT_TRUE(Card(9)["expanded"]);

    // A finger scrolling the list holds the click back.
    engine::InputSystem& input = engine->input();
    input.PointerDown(0, {540, 900});
    Run("frames 1");
    // Ten moves of 30 units, one per frame, take the finger from 900 to 1200. Running a frame
    // after each lets the list see a drag in progress and not a single jump.
    for (int f = 1; f <= 10; ++f) {
        input.PointerMove(0, {540, 900.0f + 30 * f});
        Run("frames 1");
    }
    auto* guard =
        engine::FindGameObject("CampaignScrollbar")->GetComponent<ScrollClickPrevention>();
    // Stops the test here if no scroll is under way, since the ignored click below would then
    // prove nothing.
    ASSERT_TRUE(guard->isScrolling);
    Debug::ClearCaptured();
    Run("click Block9_LevelButton_4");
    EXPECT_FALSE(Logged("Loading Block 9 Level 4"));
    EXPECT_EQ(ActiveScene(), "Menu_Level");
    // The finger lifts where the last move left it, and the guard gets a second to clear before
    // the same button is clicked again.
    input.PointerUp(0, {540, 1200});
    Run("step 1");
    EXPECT_FALSE(guard->isScrolling);

    Run("click Block9_LevelButton_4");
    EXPECT_TRUE(Logged("Loading Block 9 Level 4"));
    // Scroll 0 stands for the campaign page; a level started from the easy daily card carries 1.
    EXPECT_EQ(LevelManager::levelManager->scroll, 0);
    EXPECT_EQ(LevelManager::levelManager->block, 9);
    EXPECT_EQ(LevelManager::levelManager->level, 4);
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(MenuTest, AnyLockedBlockCanBeBoughtOutOfOrder) {
    OpenMenuWith([](GameDataControl& gd) {
        gd.coinsEarned = 600;
        gd.coinsTotal = 600;
    });
    Run("click BuyBlock_9");
    EXPECT_EQ(Gd().blocksUnlocked[8], 1);
    // Block 9 costs 550, so 600 coins leave 50. The loop below then checks that skipping blocks 2
    // to 8 neither prevented the purchase nor opened them along the way.
    EXPECT_EQ(Gd().coinsTotal, 50);
    EXPECT_TRUE(Card(9)["open"]);
    for (int block = 2; block <= 8; ++block) {
        EXPECT_EQ(Gd().blocksUnlocked[block - 1], 0) << block;
        EXPECT_FALSE(Card(block)["open"]) << block;
    }
}

}  // namespace
}  // namespace testmenu
