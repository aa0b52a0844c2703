// Scene tests of the menu's pages: swipes that start on a level button, flicks against slow drags,
// the title arrows at the ends, and a card header tapped twice.
#include "game/menus/ScrollBarFix.h"
#include "game/menus/TitleMechanics.h"
#include "tests/game/menus/MenuFixture.h"

namespace testmenu {
namespace {

using engine::Debug;

ScrollBarFix* Pager() {
    for (ScrollBarFix* v : engine::FindObjectsOfType<ScrollBarFix>())
        if (v->IsPager()) return v;
    return nullptr;
}

TEST_F(MenuTest, ASwipeFromALevelButtonTurnsThePageWhenItEndsFastEnough) {
    struct Case {
        const char* swipe;  // DX DY FRAMES: the last step is DX / FRAMES screen pixels
        const char* verdict;
        int page;
        const char* title;
    };
    const Case cases[] = {
        {"-400 0 5", "flick right", 1, "Bonus"},  // 80 px a frame: 0.074 of the width
        {"400 0 5", "flick left", 3, "Profile"},
        {"-300 0 60", "no flick", 2, "Campaign"},  // 5 px a frame, and nearer the middle page
        {"-700 0 70", "no flick", 1, "Bonus"},     // 10 px a frame, but nearer the bonus page
    };
    for (const Case& c : cases) {
        OpenMenu();
        Run("click Block1_Header");
        Run("step 0.6");
        Debug::ClearCaptured();
        Run(std::string("swipe ") + c.swipe + " Block1_LevelButton_3");
        Run("step 0.5");
        EXPECT_TRUE(Logged(c.verdict)) << c.swipe;
        EXPECT_FALSE(Logged("Loading Block 1 Level 3")) << c.swipe;
        EXPECT_EQ(ActiveScene(), "Menu_Level");
        auto menu = Menu();
        EXPECT_EQ(menu["positionIndex"], c.page) << c.swipe;
        EXPECT_EQ(menu["title"], c.title) << c.swipe;
        // The page move ends exactly on its anchor.
        ScrollBarFix* pager = Pager();
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->content->transform().localPosition.x,
                  pager->transform().GetChild(c.page)->localPosition.x)
            << c.swipe;
    }
}

TEST_F(MenuTest, TheArrowsStopAtTheOuterPages) {
    engine::PlayerPrefs::SetString("USERNAME", "Ada");
    OpenMenu();
    Run("click RightArrow");
    Run("step 0.5");
    EXPECT_EQ(Menu()["positionIndex"], 1);
    EXPECT_EQ(Menu()["title"], "Bonus");
    // The right arrow is off on the bonus page, and the pager stays there even if asked.
    EXPECT_EQ(TryRun("click RightArrow"), engine::DriverResult::ExpectationFailed);
    engine::FindObjectOfType<TitleMechanics>()->RightArrowOnClick();
    Run("step 0.5");
    EXPECT_EQ(Menu()["positionIndex"], 1);

    Run("click LeftArrow");
    Run("step 0.5");
    Run("click LeftArrow");
    Run("step 0.5");
    EXPECT_EQ(Menu()["positionIndex"], 3);
    EXPECT_EQ(Menu()["title"], "Ada");  // the profile page shows the stored user name
    EXPECT_EQ(TryRun("click LeftArrow"), engine::DriverResult::ExpectationFailed);
    engine::FindObjectOfType<TitleMechanics>()->LeftArrowOnClick();
    Run("step 0.5");
    EXPECT_EQ(Menu()["positionIndex"], 3);
}

TEST_F(MenuTest, ACardHeaderTappedTwiceWithinHalfASecondOnlyOpens) {
    OpenMenu();
    Run("click Block1_Header");
    Run("click Block1_Header");
    EXPECT_TRUE(Card(1)["expanded"]);
    Run("step 0.6");
    Run("click Block1_Header");
    EXPECT_FALSE(Card(1)["expanded"]);
    Run("step 0.6");
    EXPECT_FALSE(engine::FindGameObject("Block_1")->FindDescendant("BodyMask")->activeSelf());
}

}  // namespace
}  // namespace testmenu
