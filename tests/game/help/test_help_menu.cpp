// The help menu over the board: the page each level starts on and when it drops in by itself,
// opening and closing with the dimmer and the board's touches, the arrows, the crosses that
// closing flashes on tutorials, and the first secret's page.
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/common/LoopingImages.h"
#include "tests/game/help/HelpFixture.h"

using namespace engine;
using help_interface::kHoldTime;
using helptest::HelpTest;

namespace {

class HelpMenu : public HelpTest {
protected:
    bool ArrowShown(const char* name) { return Shown(name); }
    // Counts scene objects by the clone's name. CountXs reads the xShown flag of the board's
    // squares instead, so the two counts are independent.
    int FadingCrosses() { return CountObjects("HintXFade(Clone)"); }
};

// One forbidden square (under the red house), and a clean road along the bottom.
const std::vector<std::string> kBoard = {"..r..", ".....", "S...E"};

TEST_F(HelpMenu, EachLevelStartsOnItsRulesPageAndTutorialsDropTheMenuInByThemselves) {
    // No real delay is negative, and the value is copied unchanged from the table, so comparing it
    // with == is exact.
    constexpr double kNever = -1;
    struct Case {
        int scroll, block, level;
        // Checked against both currentIndex and maxIndex, because a level starts on the furthest
        // page it may show.
        int page;
        // Seconds from the scene's start as PlayLevel notes it, not from the first frame stepped
        // here.
        double opensAfter;
    };
    // The page rises with progress: 0 at 1/1, 1 by 1/2, 2 by 1/7, 3 by 2/5, 4 in block 3 and 5
    // from 4/1 on. Sharing a page does not mean sharing the drop-in: 1/2 and 1/5 both start on
    // page 1, but 1/2 opens by itself and 1/5 does not. The scroll counts too, as 3/1 opens in
    // scroll 0 and stays closed in scroll 1.
    for (Case c : std::vector<Case>{{0, 1, 1, 0, kHoldTime - 0.75},
                                    {0, 1, 2, 1, kHoldTime},
                                    {0, 1, 5, 1, kNever},
                                    {0, 1, 7, 2, kHoldTime},
                                    {0, 1, 9, 2, kNever},
                                    {0, 2, 1, 2, kNever},
                                    {0, 2, 5, 3, kNever},
                                    {0, 3, 1, 4, kHoldTime},
                                    {0, 3, 4, 4, kNever},
                                    {0, 4, 1, 5, kHoldTime},
                                    {0, 4, 3, 5, kNever},
                                    {0, 12, 1, 5, kNever},
                                    {1, 1, 2, 5, kNever},
                                    {1, 3, 1, 5, kNever}}) {
        const std::string what = std::to_string(c.scroll) + " " + std::to_string(c.block) + "/" +
                                 std::to_string(c.level);
        PlayLevel(kBoard, c.scroll, c.block, c.level);
        EXPECT_EQ(Menu().currentIndex, c.page) << what;
        EXPECT_EQ(Menu().maxIndex, c.page) << what;
        // A level that never opens still needs a moment to be checked at. One second past
        // kHoldTime is later than the latest opening in the table.
        const double due = c.opensAfter == kNever ? kHoldTime + 1 : c.opensAfter;
        // The menu must be closed 0.05 seconds before the due time and open 0.05 seconds after it,
        // which pins the delay to a tenth of a second.
        StepUntil(due - 0.05);
        EXPECT_FALSE(Menu().isOpen) << what << " opened too early";
        StepUntil(due + 0.05);
        EXPECT_EQ(Menu().isOpen, c.opensAfter != kNever) << what;
        if (Menu().isOpen) {
            // PageShown gives -2 when two pages are active, so this also proves that the other
            // pages are hidden.
            EXPECT_EQ(PageShown(), c.page) << what;
        }
    }
}

TEST_F(HelpMenu, TheFirstLevelOpensOnTheDrawingPageWithNoArrowsAndHoldsTheBoardUntilClosed) {
    CreateBoard& board = PlayLevel(kBoard, 0, 1, 1);
    StepUntil(kHoldTime - 0.75 + 0.05);
    ASSERT_TRUE(Menu().isOpen);
    EXPECT_EQ(PageShown(), 0);
    // Page 0 is both the first page and the level's furthest, so neither arrow has anywhere to go.
    EXPECT_FALSE(ArrowShown(help_interface::kHelpBackButton));
    EXPECT_FALSE(ArrowShown(help_interface::kHelpForwardButton));
    EXPECT_FALSE(board.touchEnabled);
    EXPECT_FALSE(ButtonNamed(help_interface::kHelpButton)->interactable());
    EXPECT_TRUE(Menu().GetComponent<Animator>()->GetBool(HelpMenuMechanics::kDropParameter));
    EXPECT_TRUE(Dimmer().gameObject()->activeSelf());
    // The colour and position below are compared exactly, so the fade and the drop must have
    // reached their end values by now.
    Step(0.4);
    EXPECT_EQ(Dimmer().color, (Color{0, 0, 0, help_interface::kDimmerAlpha}));
    EXPECT_EQ(RectTransform::Of(*Menu().gameObject())->anchoredPosition(), (Vector2{0, 0}))
        << "dropped into view";

    // The page's slideshow runs while it is shown: the second picture after one wait.
    GameObject* slideshow = Menu().groups[0]->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(slideshow->GetComponent<LoopingImages>()->IsRoutineRunning("SwitchImages"));
    EXPECT_FALSE(slideshow->transform().Find("Slide_2")->gameObject()->activeSelf());
    // The 0.4 seconds stepped since the menu opened come on top of this wait, so the first switch
    // is surely past.
    Step(help_interface::kSlideSeconds);
    EXPECT_TRUE(slideshow->transform().Find("Slide_2")->gameObject()->activeSelf());

    // The same drag counts again once the menu is closed, so a road still one square long shows
    // that the open menu held it back.
    Drag("0,0 1,0");
    EXPECT_EQ(Road().size(), 1u) << "the board ignores touches while the menu is open";
    ASSERT_TRUE(Click(help_interface::kHelpCloseButton));
    EXPECT_FALSE(Menu().isOpen);
    EXPECT_TRUE(board.touchEnabled);
    EXPECT_FALSE(ButtonNamed(help_interface::kHelpButton)->interactable())
        << "usable again only once the dimmer has faded";
    Step(0.3);
    EXPECT_FALSE(Dimmer().gameObject()->activeSelf());
    EXPECT_EQ(Dimmer().color.a, 0.0f);
    EXPECT_TRUE(ButtonNamed(help_interface::kHelpButton)->interactable());
    // Rows count up from the bottom, so 0,0 is the S that begins the last string of kBoard and 4,0
    // is the E.
    Drag("0,0 1,0 2,0 3,0 4,0");
    EXPECT_TRUE(Logged("Excellent, you made it to the end!"));
}

TEST_F(HelpMenu, AtBlockTwoLevelFiveHelpShowsTheSecretsPageAndPagesBackToTheFirst) {
    PlayLevel(kBoard, 0, 2, 5);
    // Waits past the time of any automatic opening, so that the click below is what opens the
    // menu.
    StepUntil(kHoldTime + 1);
    ASSERT_FALSE(Menu().isOpen);
    ASSERT_TRUE(Click(help_interface::kHelpButton));
    EXPECT_TRUE(Menu().isOpen);
    EXPECT_EQ(PageShown(), 3);
    EXPECT_TRUE(ArrowShown(help_interface::kHelpBackButton));
    EXPECT_FALSE(ArrowShown(help_interface::kHelpForwardButton));

    std::vector<int> pages;
    // Three steps lead from page 3 to page 0, and the fourth call tries to go further. Calling the
    // command directly reaches its own limit even though the arrow is hidden by then.
    for (int i = 0; i < 4; ++i) {
        Menu().BackwardButtonCommand();
        pages.push_back(PageShown());
    }
    EXPECT_EQ(pages, (std::vector<int>{2, 1, 0, 0})) << "no page before the first";
    EXPECT_FALSE(ArrowShown(help_interface::kHelpBackButton));
    EXPECT_TRUE(ArrowShown(help_interface::kHelpForwardButton));
    pages.clear();
    for (int i = 0; i < 4; ++i) {
        Menu().ForwardButtonCommand();
        pages.push_back(PageShown());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 3})) << "no page past the level's own";
    EXPECT_FALSE(ArrowShown(help_interface::kHelpForwardButton));
}

TEST_F(HelpMenu, ClosingFlashesFadingCrossesOnlyOnTheTutorialsThatAskForIt) {
    struct Case {
        int block, level;
        int crosses;
    };
    // Crosses do not simply follow the automatic drop-in: 3/1 opens by itself in the table of the
    // first test, yet flashes none. The count of 1 matches the single forbidden square of kBoard.
    for (Case c : std::vector<Case>{{1, 2, 1}, {1, 7, 1}, {4, 1, 1}, {1, 3, 0}, {3, 1, 0}}) {
        PlayLevel(kBoard, 0, c.block, c.level);
        Step(0.2);
        ASSERT_TRUE(Click(help_interface::kHelpButton));
        Step(0.3);
        // Still none with the menu open, so the crosses counted later come from closing it.
        EXPECT_EQ(FadingCrosses(), 0);
        ASSERT_TRUE(Click(help_interface::kHelpCloseButton));
        Step(1.1);  // each cross appears after its own short random wait
        EXPECT_EQ(FadingCrosses(), c.crosses) << c.block << "/" << c.level;
    }
}

TEST_F(HelpMenu, TheFirstSecretOpensTheSecretsPageAndClosingLetsTheRoadGoOn) {
    CreateBoard& board = PlayLevel({"S1..E"}, 0, 2, 1);
    Step(1.5);
    Drag("0,0 1,0");
    EXPECT_TRUE(Logged("first secret in the game"));
    // The secret does not open the menu at once. It follows after a delay that ends within the
    // next 1.05 seconds.
    EXPECT_FALSE(Menu().isOpen);
    Step(1.05);
    ASSERT_TRUE(Menu().isOpen);
    // Level 2/1 starts on page 2, so the secret has raised both indexes to 3.
    EXPECT_EQ(Menu().currentIndex, 3);
    EXPECT_EQ(Menu().maxIndex, 3);
    EXPECT_EQ(PageShown(), 3);
    ASSERT_TRUE(Click(help_interface::kHelpCloseButton));
    EXPECT_TRUE(board.touchEnabled);
    // The drag takes up the road at the secret's square, where the first one ended, so winning
    // also shows that the road was kept.
    Drag("1,0 2,0 3,0 4,0");
    EXPECT_TRUE(Logged("Excellent, you made it to the end!"));
}

TEST_F(HelpMenu, OpeningAgainWhileTheDimmerFadesOutKeepsTheDimmerAndTheButtonHeld) {
    PlayLevel(kBoard, 0, 5, 3);
    ASSERT_TRUE(Click(help_interface::kHelpButton));
    Step(0.3);
    ASSERT_TRUE(Click(help_interface::kHelpCloseButton));
    // The fade-out is still running here, as it needs up to 0.3 seconds. The half second after
    // reopening then runs past the point where it would have hidden the dimmer.
    Step(0.1);
    Menu().HelpButtonCommand();  // as the board does after a second mistake
    Step(0.5);
    EXPECT_TRUE(Dimmer().gameObject()->activeSelf()) << "the earlier fade-out must not hide it";
    EXPECT_EQ(Dimmer().color.a, help_interface::kDimmerAlpha);
    EXPECT_FALSE(ButtonNamed(help_interface::kHelpButton)->interactable());
}

TEST_F(HelpMenu, TheBoardDumpShowsTheMenusPageAndState) {
    PlayLevel(kBoard, 0, 3, 1);
    StepUntil(kHoldTime + 0.1);
    nlohmann::json dump = DumpBoard();
    // Whole objects are compared, so a key added to the menu's dump fails this test as well.
    EXPECT_EQ(dump["helpMenu"],
              (nlohmann::json{{"currentIndex", 4}, {"maxIndex", 4}, {"isOpen", true}}));
}

TEST_F(HelpMenu, AWonBoardsHelpAndHintButtonsTakeNoTapsOnTheirWayOff) {
    PlayLevel(kBoard, 1, 1, 2);
    StepUntil(1.5);
    Drag("0,0 1,0 2,0 3,0 4,0");
    Step(0.2);
    // Without this check the refused clicks below would prove nothing, since a button already gone
    // could not be clicked either.
    ASSERT_TRUE(Shown(help_interface::kHelpButton)) << "still sliding off";
    EXPECT_FALSE(Click(help_interface::kHelpButton));
    EXPECT_FALSE(Click(help_interface::kHintButton));
    Step(0.1);
    EXPECT_FALSE(Menu().isOpen);
    EXPECT_EQ(CountXs(), 0);
}

}  // namespace
