// Scene tests of the themes menu: a refused buy (its button dimmed while the bank is short),
// buying and equipping, the carousel's arrow lock,
// the jump to the equipped theme when everything is owned, and the panel's fade lock.
#include "engine/ui/Animator.h"
#include "engine/ui/UIImage.h"
#include "game/common/BlinkingText.h"
#include "game/menus/ThemeMenuMechanics.h"
#include "game/menus/ThemesButtonCommand.h"
#include "game/menus/ThemesSwipeMenu.h"
#include "game/themes/ThemeCatalogue.h"
#include "game/themes/ThemeManager.h"
#include "game/themes/ThemePreviewLookup.h"
#include "game/themes/ThemePreviewMechanics.h"
#include "tests/game/menus/MenuFixture.h"

namespace testmenu {
namespace {

using engine::Debug;

// The helpers dereference whatever they find without a check, so a misspelt object name ends in a
// crash and not in a failed expectation.
class ThemesMenuTest : public MenuTest {
protected:
    ThemesSwipeMenu& Carousel() { return *engine::FindObjectOfType<ThemesSwipeMenu>(true); }
    // Opens the panel and centres theme `index` as a tap on its carousel button would.
    void CentreTheme(int index) {
        // The tap order matters: the panel is opened first, and the 0.4 seconds let its fade run
        // out before a carousel button is tapped. The longer wait lets the carousel settle on the
        // new theme.
        Run("click Themes_Button");
        Run("step 0.4");
        Run("click ThemeButton_" + std::to_string(index));
        Run("step 1.5");
        // A failed ASSERT returns from this helper only. The calling test goes on, so its later
        // failures may just follow from the carousel standing on the wrong theme.
        ASSERT_EQ(Carousel().index, index);
    }
    // Tests ask this for buttons they expect to be switched off, such as EquipThemeButton, so the
    // lookup has to reach inactive objects as well.
    engine::GameObject& Object(const std::string& name) {
        return *engine::FindGameObject(name, true);
    }
    // The caption is the Text on the button's first child, so a child placed before it would break
    // this lookup.
    std::string Label(const std::string& button) {
        return Object(button)
            .transform()
            .GetChild(0)
            ->gameObject()
            ->GetComponent<engine::Text>()
            ->text;
    }
    std::string ButtonArt(int theme) {
        return Object("ThemeButton_" + std::to_string(theme))
            .GetComponent<engine::UIImage>()
            ->sprite.key;
    }
    // Reads the flag that drives the panel's animation, so the answer does not depend on how far
    // the panel has moved.
    bool PanelDown(const std::string& panel, const std::string& flag) {
        return Object(panel).GetComponent<engine::Animator>()->GetBool(flag);
    }
};

TEST_F(ThemesMenuTest, ABuyShortOfCoinsBlinksClosesThePanelAndOpensTheStore) {
    OpenMenuWith([](GameDataControl& gd) {
        gd.coinsEarned = 100;
        gd.coinsTotal = 100;
    });
    // Pins the table's price, because the label and the sums below are written for 500. A changed
    // price stops the test here and not at a confusing later line.
    ASSERT_EQ(ThemeTable()[2].price, 500);
    CentreTheme(2);
    EXPECT_TRUE(Object("BuyThemeButton").activeSelf());
    EXPECT_FALSE(Object("EquipThemeButton").activeSelf());
    EXPECT_EQ(Label("BuyThemeButton"), "500");
    ASSERT_TRUE(PanelDown("ThemesMenu", "ThemesDropDown"));
    // A lambda, because the colour must be read afresh after each change of the bank.
    const auto buyLook = [&] {
        return Object("BuyThemeButton").GetComponent<engine::UIImage>()->color;
    };
    EXPECT_EQ(buyLook(), menu_scene::kThemeShortOfCoinsTint) << "100 coins do not buy 500";
    // The bank is changed behind the menu's back, without any event. One frame is enough for the
    // button to follow, in both directions: 500 coins meet the price exactly and count as enough,
    // 100 do not.
    Gd().coinsTotal = 500;
    Run("frames 1");
    EXPECT_EQ(buyLook(), engine::Color::white()) << "ready once the bank holds the price";
    Gd().coinsTotal = 100;
    Run("frames 1");
    EXPECT_EQ(buyLook(), menu_scene::kThemeShortOfCoinsTint);

    // From here on the bank is back at 100, so the click must be refused.
    Debug::ClearCaptured();
    Run("click BuyThemeButton");
    EXPECT_TRUE(Logged("Not enough coins"));
    EXPECT_EQ(engine::FindObjectOfType<BlinkingText>()->numberOfTimes, 3);
    EXPECT_FALSE(PanelDown("ThemesMenu", "ThemesDropDown"));
    EXPECT_TRUE(PanelDown("StoreMenu", "StoreDropDown"));
    // A refused buy leaves everything as it was: no coins taken, theme 2 still not owned (0) and
    // theme 0 still equipped (2).
    EXPECT_EQ(Gd().coinsTotal, 100);
    EXPECT_EQ(Gd().themes[2], 0);
    EXPECT_EQ(Gd().themes[0], 2);
}

TEST_F(ThemesMenuTest, BuyingEquipsAtOnceAndAnOwnedThemeCanBeEquippedAgain) {
    OpenMenuWith([](GameDataControl& gd) {
        gd.coinsEarned = 1000;
        gd.coinsTotal = 1000;
    });
    CentreTheme(3);
    // Taken from the table, so the test holds for any price that 1000 coins can pay.
    const int price = ThemeTable()[3].price;
    Debug::ClearCaptured();
    Run("click BuyThemeButton");
    EXPECT_TRUE(Logged("Buying and Equiping Theme 3"));
    EXPECT_TRUE(Logged("Saved Player Data To Local File"));
    // In the themes list 0 means not owned, 1 owned and 2 equipped. Buying theme 3 lifts it from 0
    // straight to 2 and drops theme 0 from 2 to 1, so one theme stays equipped.
    std::vector<int> expected(20, 0);
    expected[0] = 1;
    expected[3] = 2;
    EXPECT_EQ(Gd().themes, expected);
    EXPECT_EQ(Gd().coinsTotal, 1000 - price);
    EXPECT_EQ(Gd().coinsSpent, price);
    EXPECT_EQ(ThemeManager::TM->activeThemeIndex, 3);
    // A theme's folder name is part of its button art and of its preview pictures' keys. In the
    // loop below, rfind with position 0 returns 0 only if the key starts with that folder.
    const std::string desert = ThemeTable()[3].folder, first = ThemeTable()[0].folder;
    EXPECT_EQ(ButtonArt(3), "ui/theme_" + desert + "_selected");
    EXPECT_EQ(ButtonArt(0), "ui/theme_" + first + "_owned");
    EXPECT_FALSE(Object("BuyThemeButton").activeSelf());
    EXPECT_TRUE(Object("EquipThemeButton").activeSelf());
    EXPECT_EQ(Label("EquipThemeButton"), "Equipped");
    // The equipped theme keeps its button on show as a label, but it cannot be pressed.
    EXPECT_FALSE(Object("EquipThemeButton").GetComponent<engine::Button>()->interactable());
    // The preview shows the bought theme's pictures.
    for (ThemePreviewLookup* image : engine::FindObjectsOfType<ThemePreviewLookup>(true))
        EXPECT_EQ(
            image->GetComponent<engine::UIImage>()->sprite.key.rfind("themes/" + desert + "/", 0),
            0u)
            << image->key;

    // The panel is still open after the buy, so the carousel button is tapped directly and not
    // through CentreTheme, which would click Themes_Button again.
    Run("click ThemeButton_0");
    Run("step 1.5");
    EXPECT_EQ(Label("EquipThemeButton"), "Equip");
    Run("click EquipThemeButton");
    // Equipping swaps the two marks and nothing else.
    expected[0] = 2;
    expected[3] = 1;
    EXPECT_EQ(Gd().themes, expected);
    EXPECT_EQ(ThemeManager::TM->activeThemeIndex, 0);
    EXPECT_EQ(Label("EquipThemeButton"), "Equipped");

    // The file keeps the choice.
    Gd().LoadPlayerData();
    // Had equipping not been saved, the load would bring back the state written by the buy, with
    // theme 3 at 2 and theme 0 at 1.
    EXPECT_EQ(Gd().themes, expected);
}

TEST_F(ThemesMenuTest, TwoArrowPressesWithinHalfASecondMoveOneStep) {
    OpenMenu();
    Run("click Themes_Button");
    Run("step 0.4");
    Run("click ThemesRightArrow");
    // No time passes between the two presses, so this one falls within the lock and is dropped.
    // Without the lock the carousel would end on theme 2.
    Run("click ThemesRightArrow");
    Run("step 1.5");
    EXPECT_EQ(Carousel().index, 1);
    // Moving off the first theme means the hint is no longer needed.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTimeThemeMenu"), 1);
    EXPECT_FALSE(Object("ThemesHintHand").activeSelf());
    // The 1.5 seconds above have outlasted the lock, so this press counts.
    Run("click ThemesRightArrow");
    Run("step 1.5");
    EXPECT_EQ(Carousel().index, 2);
}

TEST_F(ThemesMenuTest, WithEveryThemeOwnedTheCarouselCentresTheEquippedOne) {
    OpenMenuWith([](GameDataControl& gd) {
        // Marks every theme as owned, which also takes the equipped mark off theme 0. Theme 4 must
        // get its 2 after the loop, or the loop would overwrite it.
        for (size_t i = 0; i < ThemeTable().size(); ++i) gd.themes[i] = 1;
        gd.themes[4] = 2;
    });
    // Nothing has been clicked yet: opening the menu is enough to start the move.
    EXPECT_TRUE(Logged("Nothing Purchasable swiping to Current Theme"));
    Run("step 1.5");
    EXPECT_EQ(Carousel().index, 4);
    EXPECT_FALSE(Object("ThemesHintHand").activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTimeThemeMenu"), 1);
    EXPECT_EQ(Label("EquipThemeButton"), "Equipped");
}

TEST_F(ThemesMenuTest, ThePanelCannotBeClosedWhileItsFadeRuns) {
    OpenMenu();
    Run("click Themes_Button");
    // Called directly and with no step after the click, so it arrives while the fade is still
    // running.
    engine::FindObjectOfType<ThemesButtonCommand>()->Themes_Cancel();
    Run("step 0.4");
    // Checked once the fade is over, so a cancel that was merely delayed would show here too. The
    // close button then works as usual.
    EXPECT_TRUE(PanelDown("ThemesMenu", "ThemesDropDown"));
    Run("click ThemesCloseButton");
    EXPECT_FALSE(PanelDown("ThemesMenu", "ThemesDropDown"));
}

TEST(ThemePreview, AnUnknownKeyGivesNoPicture) {
    ThemePreviewMechanics preview;
    // Two pictures make 0 and 1 the valid theme indices. Index 1 gives "b", and index 2, one past
    // the end, gives an empty sprite.
    preview.Grass1 = {engine::Sprite{"a"}, engine::Sprite{"b"}};
    preview.themeIndex = 1;
    EXPECT_EQ(preview.GetPreviewSprite("Grass1")->key, "b");
    engine::Debug::ClearCaptured();
    EXPECT_FALSE(preview.GetPreviewSprite("Grass4"));
    EXPECT_TRUE(engine::Debug::Contains("Preview Lookup Error: Grass4"));
    preview.themeIndex = 2;
    EXPECT_FALSE(preview.GetPreviewSprite("Grass1"));
    EXPECT_EQ(ThemePreviewMechanics::PreviewKeys().size(), 24u);
    // Every listed key must lead to a list, even an empty one: only Grass1 was filled here.
    for (const std::string& key : ThemePreviewMechanics::PreviewKeys())
        EXPECT_NE(preview.ListNamed(key), nullptr) << key;
}

}  // namespace
}  // namespace testmenu
