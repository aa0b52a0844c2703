// Scene tests of the start-up: the splash's choice of the tutorial level or the menu, the
// board's locked button back to the menu, the main-menu tutorial, and the debug secret button.
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/LevelsMenuCommand.h"
#include "game/menus/SecretFlowerTest.h"
#include "tests/game/menus/MenuFixture.h"

namespace testmenu {
namespace {

using engine::Debug;
using engine::PlayerPrefs;

// Loads the start scene twice. The first load makes sure the shared player data exists, Splash
// then edits that object in place, and the second load makes the splash decide on the edited data.
// The log is cleared in between, so the lines a test finds come from the second load.
class StartUpTest : public MenuTest {
protected:
    // Boots the start scene on data changed as the test needs it.
    template <class Change>
    void Splash(Change change) {
        // Without this load the dereference of gdControl on the next line could hit a null
        // pointer.
        Run("scene Start");
        change(*GameDataControl::gdControl);
        Debug::ClearCaptured();
        Run("scene Start");
    }
};

TEST_F(StartUpTest, TheSplashLeadsIntoTheFirstUnwonLevelOfTheTutorial) {
    PlayerPrefs::SetInt("FirstTutorialComplete", 0);
    // Levels 1, 2 and 4 are won, so the first 0 is at index 2, which is level 3. The win after the
    // gap matters: a rule of "highest won level plus one" would give 5.
    Splash([](GameDataControl& gd) { gd.all_level_results[0] = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0}; });
    EXPECT_TRUE(Logged("Tutorial Not Complete"));
    EXPECT_TRUE(Logged("Tutorial current level 3"));
    EXPECT_EQ(LevelManager::levelManager->scroll, 0);
    EXPECT_EQ(LevelManager::levelManager->block, 1);
    EXPECT_EQ(LevelManager::levelManager->level, 3);
    // The two steps bracket the scene change: still in Start after 2.4 s, in Game after 2.6 s. A
    // change to the splash's timing must stay between them or move both numbers.
    Run("step 2.4");
    EXPECT_EQ(ActiveScene(), "Start");
    EXPECT_FALSE(engine::FindGameObject("LogoCanvas", true)->activeSelf());
    EXPECT_TRUE(engine::FindGameObject("Leaves", true)->activeSelf());
    Run("step 0.2");
    EXPECT_EQ(ActiveScene(), "Game");
}

TEST_F(StartUpTest, ABlockOneAllWonCompletesTheTutorialAndLeadsToTheMenu) {
    PlayerPrefs::SetInt("FirstTutorialComplete", 0);
    // Ten wins leave no unwon level to lead into, so the splash itself sets the stored flag to 1.
    Splash([](GameDataControl& gd) { gd.all_level_results[0] = std::vector<int>(10, 1); });
    EXPECT_TRUE(Logged("Tutorial has been complete"));
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTutorialComplete"), 1);
    Run("step 2.6");
    EXPECT_EQ(ActiveScene(), "Menu_Level");

    Debug::ClearCaptured();
    // The flag stored by the first pass now decides, which is why the message differs from the one
    // above.
    Run("scene Start");
    EXPECT_TRUE(Logged("Tutorial Already Complete"));
}

TEST_F(StartUpTest, TheBoardsMenuButtonIsLockedUntilTheTutorialIsDone) {
    for (int done : {0, 1}) {
        PlayerPrefs::SetInt("FirstTutorialComplete", done);
        Run("scene Start");
        auto* o = engine::GameObject::Create("LevelsMenuButton");
        auto* image = o->AddComponent<engine::UIImage>();
        auto* button = o->AddComponent<engine::Button>();
        // The button is put together by hand, and the lock is checked on both the button and its
        // graphic, so both must be wired before the frame runs.
        button->targetGraphic = image;
        auto* command = o->AddComponent<LevelsMenuCommand>();
        Run("frames 1");
        EXPECT_EQ(button->interactable(), done == 1) << done;
        EXPECT_EQ(image->raycastTarget, done == 1) << done;
        if (done == 1) {
            // The handler is called directly, and the frame after it lets the requested scene load
            // take place.
            command->LevelsMenuOnClick();
            Run("frames 1");
            EXPECT_EQ(ActiveScene(), "Menu_Level");
        }
    }
}

TEST_F(MenuTest, TheFirstMenuVisitTopsTheBankUpToBlockTwoAndHoldsTheMenuStill) {
    OpenMenu();
    // The menu has to be opened once before this so that there is player data to edit; the second
    // OpenMenu then meets 30 coins and an unfinished tutorial.
    Gd().coinsEarned = 30;
    Gd().coinsTotal = 30;
    PlayerPrefs::SetInt("MainMenuTutorial", 0);
    Debug::ClearCaptured();
    OpenMenu();
    // The bank is filled up to 75, not increased by 75: 45 coins are added to the 30, and
    // coinsEarned rises by the same 45.
    EXPECT_EQ(Gd().coinsTotal, 75);
    EXPECT_EQ(Gd().coinsEarned, 75);
    EXPECT_TRUE(Logged("Saved Player Data To Local File"));
    EXPECT_EQ(Menu()["bank"], "75");
    EXPECT_FALSE(
        engine::FindGameObject("CampaignList")->GetComponent<engine::ScrollRect>()->vertical);
    EXPECT_TRUE(engine::FindGameObject("TutorialHand1")->activeSelf());
    EXPECT_TRUE(engine::FindGameObject("TutorialBG")->activeSelf());
    // Neither a swipe nor a tap on the tutorial card's header moves anything.
    Run("swipe -400 0 5");
    // The same swipe turns the page in an ordinary menu, so staying on page 2 shows that the
    // tutorial holds the pager.
    Run("step 0.5");
    EXPECT_EQ(Menu()["positionIndex"], 2);
    Run("click Block2_Header");
    EXPECT_FALSE(Card(2)["expanded"]);

    // Buying block 2 is the way out of the tutorial: it takes the whole 75, stores the flag, opens
    // the card and swaps the first hand for the second.
    Run("click BuyBlock_2");
    EXPECT_EQ(PlayerPrefs::GetInt("MainMenuTutorial"), 1);
    EXPECT_EQ(Gd().coinsTotal, 0);
    EXPECT_TRUE(Card(2)["expanded"]);
    EXPECT_FALSE(engine::FindGameObject("TutorialHand1", true)->activeSelf());
    EXPECT_TRUE(engine::FindGameObject("TutorialHand2")->activeSelf());

    // The next visit has no tutorial.
    OpenMenu();
    EXPECT_TRUE(
        engine::FindGameObject("CampaignList")->GetComponent<engine::ScrollRect>()->vertical);
    EXPECT_FALSE(engine::FindGameObject("TutorialBG", true)->activeSelf());
    EXPECT_TRUE(engine::FindGameObject("Block_2")
                    ->FindDescendant("Expand_Button")
                    ->GetComponent<ExpandableButton>()
                    ->disableExpand == false);
}

TEST_F(MenuTest, TheMenuTutorialAddsNothingToABankThatHasEnough) {
    OpenMenu();
    Gd().coinsEarned = 200;
    Gd().coinsTotal = 200;
    PlayerPrefs::SetInt("MainMenuTutorial", 0);
    OpenMenu();
    EXPECT_EQ(Gd().coinsTotal, 200);
    EXPECT_EQ(Gd().coinsEarned, 200);
    // The hand still shows, so the tutorial depends on the stored flag and not on whether coins
    // were added.
    EXPECT_TRUE(engine::FindGameObject("TutorialHand1")->activeSelf());
}

TEST_F(MenuTest, TheDebugSecretButtonFindsTheFirstUnfoundSecret) {
    OpenMenu();
    auto* test = engine::FindObjectOfType<SecretFlowerTest>(true);
    ASSERT_NE(test, nullptr);
    test->SecretFlowerOnClick();
    // Each press fills two entries four places apart: the first sets index 0 and index 4 to 1, the
    // second sets index 1 to 1 and index 5 to 2.
    EXPECT_EQ(Gd().blockSecretsUnlocked[0], (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0}));
    test->SecretFlowerOnClick();
    EXPECT_EQ(Gd().blockSecretsUnlocked[0], (std::vector<int>{1, 1, 0, 0, 1, 2, 0, 0}));
    Run("frames 2");
    EXPECT_EQ(ActiveScene(), "Menu_Level");
}

}  // namespace
}  // namespace testmenu
