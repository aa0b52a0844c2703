// The top-bar drop-downs: opening over the dimmed screen, clicks ignored during the fade,
// closing with the sub-panels, badge and sparkles; credits, the terms page and the debug tools.
#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/common/Comforts.h"
#include "game/common/DropDownCommand.h"
#include "game/common/PopUpMarker.h"
#include "game/common/ShowCredits.h"
#include "game/common/TurnDebugOnAndOff.h"
#include "game/localisation/LanguageButtonMechanics.h"
#include "game/menus/KeyboardFocus.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayTimerMechanics.h"
#include "game/profile/ResetGameData.h"
#include "game/scenes/ShellInterface.h"
#include "tests/game/shell/ShellFixture.h"

using namespace engine;
using shelltest::ShellTest;

namespace {

// Every test starts from a freshly built scene holding the shell objects, the save data, the play
// timer and the top-bar menus. A test then presses buttons by name, or calls the commands
// directly, and steps time with Frames and Seconds before it looks at panels, dimmer, sounds and
// preferences. The members menus and online are shared with the scene: the builder refills the
// first at each build, and the connection probe reads the second.
class DropDowns : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The probe reads the member at each call, so a test changes the connection simply by
        // assigning online, with no need to set the probe again.
        Reachability::SetProbe([this] { return online; });
        // The builder has to be stored before Load runs it. It runs again at every reload and
        // overwrites menus, so tests go through menus afterwards and must not keep object pointers
        // from before a reload.
        content = [this] {
            shell_interface::AddShellObjects();
            GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
            GameObject::Create("PlayTimer")->AddComponent<PlayTimerMechanics>();
            GameObject& canvas = MakeCanvas();
            GameObject* topBar = GameObject::Create("TopBar", &canvas.transform());
            GameObject* sparks = GameObject::Create("ProfileSparks", &canvas.transform());
            // The sparkles start hidden, which is why Sparks() has to pass true to find them while
            // they are inactive.
            sparks->SetActive(false);
            menus =
                shell_interface::BuildTopBarMenus(canvas, *topBar, {-420, 0}, {-270, 0}, sparks);
        };
        Load();
        Frames(3);  // the first run's fresh save file reloads the scene once
        // Sounds played while the scene started are dropped here, so the counts in the tests begin
        // at zero.
        mixer.ClearPlays();
    }
    UIImage& Dimmer(DropDownCommand& c) { return *c.BG_Fade_IMG; }
    Animator& AnimatorOf(GameObject* panel) { return *panel->GetComponent<Animator>(); }
    GameObject& Sparks() { return *FindGameObject("ProfileSparks", true); }

    shell_interface::TopBarMenus menus;
    // Read through the probe set in SetUp. It starts as true, so tests that don't touch it run
    // online.
    bool online = true;
};

TEST_F(DropDowns, OpeningDimsTheScreenAndIgnoresClicksUntilTheFadeEnds) {
    SettingsCommand& s = *menus.settings;
    ASSERT_TRUE(Button::ClickByName("Settings_Button"));
    EXPECT_EQ(Plays("selectSFX1"), 1);
    EXPECT_TRUE(s.isMoving);
    EXPECT_TRUE(menus.settingsPanel->activeSelf());
    EXPECT_TRUE(menus.settingsPanel->GetComponent<SettingsPopUp>()->visible);
    EXPECT_TRUE(AnimatorOf(menus.settingsPanel).GetBool("SettingsDropDown"));
    EXPECT_FALSE(menus.settingsButton->GetComponent<Button>()->interactable());
    EXPECT_TRUE(Dimmer(s).gameObject()->activeSelf());
    // A tenth of a second falls inside the fade, so the alpha must lie strictly between clear and
    // fully dimmed.
    Seconds(0.1);
    const float midway = Dimmer(s).color.a;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, shell_interface::kDropDownDimmedAlpha);
    // Both commands are called directly because the top-bar button is already off and a click by
    // name would not get through. This way the commands' own refusal during the fade is what gets
    // tested.
    s.SettingsOnClick();
    s.Settings_Cancel();
    EXPECT_EQ(Plays("selectSFX1"), 1) << "both clicks came during the fade";
    EXPECT_TRUE(menus.settingsPanel->GetComponent<SettingsPopUp>()->visible);
    // With the 0.1 s above this makes 0.3 s since the click, by which time the fade must be over
    // and the dimmer exactly at its final colour.
    Seconds(0.2);
    EXPECT_FALSE(s.isMoving);
    EXPECT_EQ(Dimmer(s).color, (Color{0, 0, 0, 75 / 255.0f}));
    EXPECT_FALSE(menus.settingsButton->GetComponent<Button>()->interactable())
        << "the top-bar button stays off while its panel is open";
}

TEST_F(DropDowns, ClosingFadesOutThenHidesThePanelAfterItsRetreat) {
    SettingsCommand& s = *menus.settings;
    s.SettingsOnClick();
    // The opening fade has to end first, since a close during it would be ignored, as the test
    // above shows.
    Seconds(0.5);
    ASSERT_TRUE(Button::ClickByName("Settings_Close"));
    // One sound for opening and one for closing.
    EXPECT_EQ(Plays("selectSFX1"), 2);
    EXPECT_FALSE(menus.settingsPanel->GetComponent<SettingsPopUp>()->visible);
    EXPECT_FALSE(AnimatorOf(menus.settingsPanel).GetBool("SettingsDropDown"));
    // The flags change at the click, but the panel object stays active so that its retreat can be
    // seen. At 0.1 s it must still be there, and at 0.4 s in all it must be gone.
    Seconds(0.1);
    EXPECT_TRUE(menus.settingsPanel->activeSelf()) << "still retreating";
    Seconds(0.3);
    EXPECT_FALSE(Dimmer(s).gameObject()->activeSelf());
    EXPECT_EQ(Dimmer(s).color.a, 0);
    EXPECT_TRUE(menus.settingsButton->GetComponent<Button>()->interactable());
    EXPECT_FALSE(s.isMoving);
    EXPECT_FALSE(menus.settingsPanel->activeSelf()) << "hidden once the retreat ended";
    // And it opens again.
    ASSERT_TRUE(Button::ClickByName("Settings_Button"));
    EXPECT_TRUE(menus.settingsPanel->activeSelf());
    // Waiting beyond the time the earlier retreat took shows that no late hide from the first
    // closing switches the reopened panel off.
    Seconds(0.5);
    EXPECT_TRUE(menus.settingsPanel->activeSelf());
    // The reopened panel must arrive at its open place again and not stay where the retreat left
    // it.
    EXPECT_EQ(RectTransform::Of(*menus.settingsPanel)->anchoredPosition().y, -120);
}

TEST_F(DropDowns, ClosingSettingsClosesTheLanguagePanelToo) {
    menus.settings->SettingsOnClick();
    Seconds(0.5);
    // The language entry sits in the settings panel, so settings must be open and at rest before
    // it can be clicked.
    ASSERT_TRUE(Button::ClickByName("Language_Button"));
    EXPECT_TRUE(AnimatorOf(menus.languagePanel).GetBool("LanguageDropDown"));
    Seconds(0.5);
    // Only the settings are told to close. The language panel's own closing is never called, so
    // its flag can fall only as part of this call.
    menus.settings->Settings_Cancel();
    EXPECT_FALSE(AnimatorOf(menus.languagePanel).GetBool("LanguageDropDown"));
    // Credits were never opened in this test, so this only checks that closing the settings does
    // not set their flag.
    EXPECT_FALSE(AnimatorOf(menus.creditsPanel).GetBool("CreditsDropDown"));
    EXPECT_FALSE(AnimatorOf(menus.settingsPanel).GetBool("SettingsDropDown"));
}

TEST_F(DropDowns, CreditsDropInAndOutWithTheClickSound) {
    menus.settings->SettingsOnClick();
    Seconds(0.5);
    // Drops the sound of opening the settings, so the 2 expected at the end is one for
    // Credits_Button and one for Credits_Back.
    mixer.ClearPlays();
    ASSERT_TRUE(Button::ClickByName("Credits_Button"));
    EXPECT_TRUE(AnimatorOf(menus.creditsPanel).GetBool("CreditsDropDown"));
    Seconds(0.5);
    // By now the drop-in has ended and the panel rests exactly on its open position.
    EXPECT_EQ(RectTransform::Of(*menus.creditsPanel)->anchoredPosition(), (Vector2{0, 0}));
    ASSERT_TRUE(Button::ClickByName("Credits_Back"));
    EXPECT_FALSE(AnimatorOf(menus.creditsPanel).GetBool("CreditsDropDown"));
    EXPECT_EQ(Plays("selectSFX1"), 2);
}

TEST_F(DropDowns, SparklesReturnOnlyOnlineWithoutAUserName) {
    // Each row gives the connection, whether a user name is stored, and whether the sparkles
    // should be back after closing. Offline they stay away, online without a name they return, and
    // online with a name they stay away.
    struct Case {
        bool online;
        bool userName;
        bool sparks;
    };
    for (Case c :
         std::vector<Case>{{false, false, false}, {true, false, true}, {true, true, false}}) {
        online = c.online;
        if (c.userName)
            PlayerPrefs::SetString("USERNAME", "meadowfan");
        else
            PlayerPrefs::DeleteKey("USERNAME");
        // Turned on by hand because the round before may have left them off, and then the hiding
        // checked below would prove nothing.
        Sparks().SetActive(true);
        menus.store->StoreOnClick();
        EXPECT_FALSE(Sparks().activeSelf()) << "an open drop-down hides them";
        // Lets the opening fade finish, otherwise the cancel would be ignored and the sparkles
        // would not be decided at all.
        Seconds(0.5);
        menus.store->Store_Cancel();
        // Checked with no frame in between: whether the sparkles return is settled in the cancel
        // call itself, not at the end of the fade.
        EXPECT_EQ(Sparks().activeSelf(), c.sparks) << c.online << c.userName;
        // The closing fade must end too, or the next round's opening click would be ignored.
        Seconds(0.5);
    }
}

TEST_F(DropDowns, StoreBadgeGoesWhileOpenAndItsAlertSoundsAfterClosing) {
    StoreButtonCommand& store = *menus.store;
    // The badge has to be showing beforehand, so that its going and coming back can be told apart
    // from never having been there.
    menus.storeAlertSign->SetActive(true);
    store.StoreOnClick();
    EXPECT_TRUE(AnimatorOf(menus.storePanel).GetBool("StoreDropDown"));
    EXPECT_TRUE(menus.storePanel->GetComponent<StorePopUp>()->visible);
    EXPECT_FALSE(menus.storeAlertSign->activeSelf());
    Seconds(0.5);
    store.Store_Cancel();
    // The badge returns at once with the cancel, before the panel has finished closing.
    EXPECT_TRUE(menus.storeAlertSign->activeSelf());
    Seconds(0.5);
    EXPECT_EQ(Plays("Alert"), 0) << "no effect running, no alert sound";

    // The second round differs only in the running effect, so the sound must depend on that and
    // not on the badge alone.
    menus.storeAlertEffect->SetActive(true);
    store.StoreOnClick();
    Seconds(0.5);
    store.Store_Cancel();
    // The two checks bracket the 0.3 s delay: still silent at 0.25 s, sounded once by 0.35 s.
    Seconds(0.25);
    EXPECT_EQ(Plays("Alert"), 0);
    Seconds(0.1);
    EXPECT_EQ(Plays("Alert"), 1) << "0.3 s after the badge came back";
}

TEST_F(DropDowns, PrivacyEntryOpensTheTermsPage) {
    std::string opened;
    // Swaps the opening of a web page for a recorder, so the test sees the address and no browser
    // starts. Returning true reports the page as opened.
    Application::settings().openUrl = [&](const std::string& url) {
        opened = url;
        return true;
    };
    menus.settings->SettingsOnClick();
    Seconds(0.5);
    ASSERT_TRUE(Button::ClickByName("Privacy_Button"));
    EXPECT_EQ(opened, std::string(shell_interface::kPublisherSite) + "/terms");
    ShowPrivacyPolicy policy;
    policy.host = "https://example.org/";
    EXPECT_EQ(policy.PageAddress(), "https://example.org/terms");
}

// The debug tools are a developer's: without the program's --debug-tools a "DebugOn" left in the
// store shows nothing, and the version label is no switch.
TEST_F(DropDowns, WithoutTheDeveloperSwitchNoTapReachesTheDebugTools) {
    debug_tools::Allow(false);
    PlayerPrefs::SetInt("DebugOn", 1);
    // The setting is written before this load because the tools are built, or left out, according
    // to it while the scene starts.
    Load("Second");
    Frames(1);
    menus.settings->SettingsOnClick();
    Seconds(0.5);
    // The two tools are absent in different ways: the panel's reset button exists but is inactive,
    // while the on-screen one is not created at all.
    EXPECT_FALSE(FindGameObject("Reset_Button", true)->activeSelf());
    EXPECT_EQ(FindGameObject("Reset Data"), nullptr);
    GameObject* label = FindGameObject("Debug_Switch");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<TurnDebugOnAndOff>(), nullptr);
    EXPECT_FALSE(label->GetComponent<Button>()->interactable());
    // Flipping the switch reloads the scene, so an unchanged build count after two frames shows
    // that the tap did nothing.
    const int before = builds;
    EXPECT_FALSE(Button::ClickByName("Debug_Switch"));
    Frames(2);
    EXPECT_EQ(builds, before);

    // A switch some scene might still carry refuses too.
    GameObject::Create("StraySwitch")->AddComponent<TurnDebugOnAndOff>()->SwitchDebugOnOrOff();
    EXPECT_TRUE(Logged("Debug tools are for developers: start the game with --debug-tools"));
    EXPECT_EQ(PlayerPrefs::GetInt("DebugOn"), 1) << "the store is left alone";
}

// Runs the same scene with the developer switch allowed, for the tests that use the debug tools.
class DebugDropDowns : public DropDowns {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which already builds the scene and with it the version
        // label that may or may not act as a switch.
        debug_tools::Allow(true);
        DropDowns::SetUp();
    }
    void TearDown() override {
        // The permission outlives the scene, so it is taken back here to keep later tests in the
        // same process from starting with it.
        debug_tools::Allow(false);
        DropDowns::TearDown();
    }
};

TEST_F(DebugDropDowns, DebugSwitchShowsItsStateAndFlipsItWithAReload) {
    menus.settings->SettingsOnClick();
    Seconds(0.5);
    auto* debugSwitch = FindGameObject("Debug_Switch");
    ASSERT_NE(debugSwitch, nullptr);
    // Red means debugging is off. After the flip and the reload the same label must be green.
    EXPECT_EQ(debugSwitch->GetComponent<UIImage>()->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(FindGameObject("Reset_Button", true)->activeSelf());
    EXPECT_FALSE(FindGameObject("PlayerDataDebugGUI", true)->activeSelf());
    const int before = builds;
    ASSERT_TRUE(Button::ClickByName("Debug_Switch"));
    EXPECT_EQ(PlayerPrefs::GetInt("DebugOn"), 1);
    // The click stores the setting at once but only asks for the reload, which needs frames to
    // happen.
    Frames(2);
    EXPECT_EQ(builds, before + 1);
    // The rebuilt scene starts with its panels closed, so the settings are opened again, through
    // the menus the reload has just refilled.
    menus.settings->SettingsOnClick();
    Seconds(0.5);
    EXPECT_TRUE(FindGameObject("Reset_Button", true)->activeSelf()) << "the debug group shows";
    EXPECT_TRUE(FindGameObject("PlayerDataDebugGUI", true)->activeSelf());
    EXPECT_EQ(FindGameObject("Debug_Switch", true)->GetComponent<UIImage>()->color,
              (Color{0, 1, 0, 1}));
}

// Both resets put the question up first; "Keep Data" takes it down with nothing changed, and
// only "Confirm Reset" wipes the data.
TEST_F(DebugDropDowns, EitherResetAsksFirstAndOnlyTheConfirmationWipes) {
    PlayerPrefs::SetInt("DebugOn", 1);
    Load("Second");
    // The same questions are put to both ways in: first the button in the settings panel, then the
    // immediate-mode one on the screen.
    for (bool onScreen : {false, true}) {
        PlayerPrefs::SetInt("hasRated", 1);
        const int before = builds;
        // A failed ASSERT inside this lambda leaves only the lambda, not the test. The null check
        // on the question after the call is what stops the test then.
        auto ask = [&] {
            if (onScreen) {
                Frames(1);  // the immediate-mode button is drawn by the frame
                ASSERT_TRUE(Button::ClickByName("Reset Data"));
            } else {
                menus.settings->SettingsOnClick();
                Seconds(0.5);
                ASSERT_TRUE(Button::ClickByName("Reset_Button"));
            }
            Frames(1);
        };
        ask();
        GameObject* question = FindGameObject(ResetQuestion::kQuestion);
        ASSERT_NE(question, nullptr) << onScreen;
        // The question is a label only; an answer has to come from one of the two buttons beside
        // it.
        EXPECT_FALSE(Button::ClickByName(ResetQuestion::kQuestion)) << "the question takes no tap";
        EXPECT_TRUE(PlayerPrefs::HasKey("hasRated")) << "nothing is wiped by the first tap";
        ASSERT_TRUE(Button::ClickByName(ResetQuestion::kKeep));
        Frames(2);
        EXPECT_EQ(FindGameObject(ResetQuestion::kQuestion), nullptr) << onScreen;
        EXPECT_EQ(FindGameObject(ResetQuestion::kConfirm), nullptr);
        EXPECT_TRUE(PlayerPrefs::HasKey("hasRated")) << onScreen;
        // Keeping the data must not reload the scene either, so the build count stands still.
        EXPECT_EQ(builds, before);
        // Only the first round opened the settings, so only that round has a panel to close before
        // the on-screen button is tried.
        if (!onScreen) {
            menus.settings->Settings_Cancel();
            Seconds(0.5);
        }
    }
}

TEST_F(DebugDropDowns, DataResetKeepsTheDebugSwitchButTheOnScreenResetEmptiesTheStore) {
    PlayerPrefs::SetInt("DebugOn", 1);
    Load("Second");
    for (bool onScreen : {false, true}) {
        // Everything is written anew in each round, because the reset at the end of the round
        // before has wiped it.
        PlayerPrefs::SetInt("DebugOn", 1);
        PlayerPrefs::SetString("Language", "German");
        PlayerPrefs::SetInt("hasRated", 1);
        // A marker value: if it is still there after the reset, the player data was not replaced.
        GameDataControl::gdControl->coinsTotal = 999;
        const int before = builds;
        if (onScreen) {
            Frames(1);  // the immediate-mode button is drawn by the frame
            ASSERT_TRUE(Button::ClickByName("Reset Data"));
        } else {
            menus.settings->SettingsOnClick();
            Seconds(0.5);
            ASSERT_TRUE(Button::ClickByName("Reset_Button"));
        }
        Frames(1);
        ASSERT_TRUE(Button::ClickByName(ResetQuestion::kConfirm));
        Frames(1);
        EXPECT_FALSE(PlayerPrefs::HasKey("Language")) << onScreen;
        EXPECT_FALSE(PlayerPrefs::HasKey("hasRated")) << onScreen;
        // Read through gdControl again and not through a saved pointer, since the reset and reload
        // may put another object there.
        EXPECT_NE(GameDataControl::gdControl->coinsTotal, 999) << "fresh player data";
        // The rounds differ here: the panel's reset keeps the key (onScreen false, key expected),
        // the on-screen reset removes it with everything else.
        EXPECT_EQ(PlayerPrefs::HasKey("DebugOn"), !onScreen);
        if (!onScreen) {
            EXPECT_EQ(PlayerPrefs::GetInt("DebugOn"), 1);
        }
        Frames(2);
        // Counted from this round's own start, so exactly one reload belongs to each reset.
        EXPECT_EQ(builds, before + 1) << "the scene was reloaded";
    }
}

TEST_F(DebugDropDowns, OnScreenResetIsDrawnWhereAndHowItIsAsked) {
    PlayerPrefs::SetInt("DebugOn", 1);
    Load("Second");
    Frames(1);
    // World rectangles are measured from the bottom left, so a button 20 below the top and 100
    // high has its lower edge at 1920 - 20 - 100 = 1800.
    GameObject* button = FindGameObject("Reset Data");
    ASSERT_NE(button, nullptr);
    // 1080 x 1920 screen points on the reference canvas: (350, 20) from the top-left.
    EXPECT_EQ(RectTransform::Of(*button)->WorldRect(), (Rect{350, 1920 - 20 - 100, 200, 100}));
    const Text* label = button->GetComponentInChildren<Text>();
    EXPECT_EQ(label->text, "Reset Data");
    EXPECT_EQ(label->fontSize, 38);
    // The setting is read as the scene starts, so the button goes away with the next load.
    PlayerPrefs::SetInt("DebugOn", 0);
    Load();
    EXPECT_EQ(FindGameObject("Reset Data"), nullptr) << "hidden without debugging";
}

}  // namespace

namespace {

// The comfort switches in the settings panel: off by default, a click turns one on (its tick
// shows) and keeps it in the preferences file, a second click turns it off again.
TEST_F(DropDowns, ComfortSwitchesAreOffByDefaultAndFlipTheirOwnKey) {
    // Pairs each button's object name with the preference key it must flip, so one loop can check
    // all three.
    const std::pair<const char*, const char*> switches[] = {
        {"Assist_Button", comforts::kAssist},
        {"QuickResults_Button", comforts::kQuickResults},
        {"Symbols_Button", comforts::kKindSymbols},
    };
    ASSERT_TRUE(Button::ClickByName("Settings_Button"));
    Seconds(0.5);
    for (const auto& [button, key] : switches) {
        SCOPED_TRACE(button);
        GameObject* entry = FindGameObject(button, true);
        ASSERT_NE(entry, nullptr);
        // One reference is enough for before and after, because flipping a comfort switch changes
        // the icon's sprite in place and does not rebuild the scene.
        auto& icon = *entry->transform().Find("StateIcon")->gameObject()->GetComponent<UIImage>();
        EXPECT_FALSE(comforts::On(key));
        EXPECT_EQ(icon.sprite.key, "ui/icon/close");
        ASSERT_TRUE(Button::ClickByName(button));
        EXPECT_TRUE(comforts::On(key));
        EXPECT_EQ(icon.sprite.key, "ui/icon/check");
    }
    // They are in the preferences file itself, as the other settings are.
    const PrefsStore reread(dir / "prefs.json");
    // The store was read from disk right after the clicks with no frame in between, so each click
    // must have saved by itself. The default 0 makes a key missing from the file fail.
    for (const auto& [button, key] : switches) EXPECT_EQ(reread.GetInt(key, 0), 1) << key;
    ASSERT_TRUE(Button::ClickByName("Assist_Button"));
    EXPECT_FALSE(comforts::On(comforts::kAssist));
    EXPECT_TRUE(comforts::On(comforts::kQuickResults)) << "each switch has its own key";
}

}  // namespace

namespace {

// Tab puts a ring on the first button in reading order and moves it on, Return taps the focused
// button; a closed drop-down's buttons, off the screen, are never focused.
TEST_F(DropDowns, TabFocusesTheButtonsInReadingOrderAndReturnPressesOne) {
    // The key press is only queued, so each one is followed by a frame in which it is handled.
    auto key = [&](KeyCode k) {
        engine->input().KeyDown(k);
        Frames(1);
    };
    auto* focus = FindObjectOfType<KeyboardFocus>();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->focused(), nullptr) << "no ring until Tab";
    key(KeyCode::Tab);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(focus->focused()->gameObject()->name, "Settings_Button");
    // The focus moves in the frame of the key, but the ring is given one more frame to appear on
    // the button.
    Frames(1);
    EXPECT_NE(menus.settingsButton->transform().Find("FocusRing"), nullptr);
    key(KeyCode::Tab);
    EXPECT_EQ(focus->focused()->gameObject()->name, "Store_Button");
    Frames(1);
    EXPECT_EQ(menus.settingsButton->transform().Find("FocusRing"), nullptr) << "the ring moved";
    EXPECT_NE(menus.storeButton->transform().Find("FocusRing"), nullptr);
    // With all panels closed only two buttons can take the focus, so the third Tab comes back to
    // the first.
    key(KeyCode::Tab);
    EXPECT_EQ(focus->focused()->gameObject()->name, "Settings_Button") << "it wraps round";

    // The focus is on Settings_Button here, so Return must do all that a tap does, click sound
    // included.
    key(KeyCode::Return);
    EXPECT_TRUE(menus.settingsPanel->GetComponent<SettingsPopUp>()->visible);
    EXPECT_EQ(Plays("selectSFX1"), 1);
    Seconds(0.5);
    // The open panel covers the top bar: only its own buttons take the focus now.
    for (int i = 0; i < 12; ++i) {
        key(KeyCode::Tab);
        ASSERT_NE(focus->focused(), nullptr);
        bool inPanel = false;
        // Climbs from the focused button through its parents. Finding the settings panel on the
        // way proves the button belongs to it, however deep it is nested.
        for (Transform* t = &focus->focused()->transform(); t; t = t->parent())
            inPanel = inPanel || t->gameObject() == menus.settingsPanel;
        EXPECT_TRUE(inPanel) << focus->focused()->gameObject()->name;
    }
}

}  // namespace
