// Choosing the language: the first run's system language, the language buttons, labels filled
// from their keys, the font swap of non-Latin scripts, bullet positions and the driver command.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/platform/headless/ScriptDriver.h"
#include "engine/platform/sdl/FontconfigFonts.h"
#include "engine/services/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/app/ShellDriver.h"
#include "game/common/DropDownCommand.h"
#include "game/common/SoundManager.h"
#include "game/localisation/BulletAdjustment.h"
#include "game/localisation/CheckSystemLocalisation.h"
#include "game/localisation/LangaugeButtonSpecificMechanics.h"
#include "game/localisation/LocalisationAssets.h"
#include "game/localisation/LocalisationFonts.h"
#include "game/localisation/SystemLanguage.h"
#include "game/localisation/TextLocaliserUI.h"
#include "game/scenes/ShellInterface.h"
#include "tests/game/shell/ShellFixture.h"

using namespace engine;
using shelltest::ShellTest;
using Language = LocalisationSystem::Language;

namespace {

// Follows a language from the system's locale to the text, font and layout on screen. A locale
// gives an English language name, the first-run check turns that into one of the game's own names
// and stores it under "Language", and a scene load applies the stored name to labels, buttons and
// bullets. The fixtures assign a scene builder to content, and Load() runs it, so a changed
// preference shows only after another load. The current language and the font service are static
// and outlive a test unless put back.
TEST(SystemLanguage, LocaleNamesGiveEnglishLanguageNames) {
    const std::map<std::string, std::string> cases = {
        {"pt_BR.UTF-8", "Portuguese"},
        {"pt_PT", "Portuguese"},
        {"de_DE@euro", "German"},
        {"sv_SE.UTF-8", "Swedish"},
        {"ja_JP.UTF-8", "Japanese"},
        {"zh_TW.UTF-8", "Chinese Traditional"},
        {"zh_CN", "Chinese Simplified"},
        {"zh", "Chinese"},
        {"en_GB.UTF-8", "English"},
        {"id_ID", "Indonesian"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"C.UTF-8", "Unknown"},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(SystemLanguage::FromLocale(locale), language) << locale;
}

TEST(SystemLanguage, MessagesLanguageFollowsTheVariablesInTheLibrarysOrder) {
    // Stands in for the process environment. The lambda gives null for a variable that is not set,
    // as getenv does, and otherwise a pointer into the map, good until that entry changes.
    std::map<std::string, std::string> env;
    auto get = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(SystemLanguage::FromEnvironment(get), "Unknown");
    // Variables are added and not removed, so each new answer proves that the latest one outranks
    // those before it: LC_ALL over LC_MESSAGES over LANG.
    env["LANG"] = "tr_TR.UTF-8";
    EXPECT_EQ(SystemLanguage::FromEnvironment(get), "Turkish");
    env["LC_MESSAGES"] = "ko_KR.UTF-8";
    EXPECT_EQ(SystemLanguage::FromEnvironment(get), "Korean");
    env["LC_ALL"] = "";
    EXPECT_EQ(SystemLanguage::FromEnvironment(get), "Korean") << "an empty variable is not set";
    env["LC_ALL"] = "it_IT";
    EXPECT_EQ(SystemLanguage::FromEnvironment(get), "Italian");
}

TEST(LocalisationSystem, OnlyTheFourteenNamesLetterForLetterChangeTheLanguage) {
    LocalisationSystem::Reset();
    // Starting from Japan, not the default, shows that a refused name leaves the language alone; a
    // fall back to English would fail.
    LocalisationSystem::SetLocalisedLanguage("Japan");
    EXPECT_EQ(LocalisationSystem::language, Language::Japan);
    // Near misses: the system's name for Japan, the usual spelling of Portuguese, a small first
    // letter, an empty name and a trailing space.
    for (const char* other : {"Japanese", "Portuguese", "english", "", "Korean "}) {
        LocalisationSystem::SetLocalisedLanguage(other);
        EXPECT_EQ(LocalisationSystem::language, Language::Japan) << other;
    }
    // This spelling is the game's own key for the language. It is compared letter for letter, so
    // changing it in one place alone would make the choice have no effect.
    LocalisationSystem::SetLocalisedLanguage("Portueguese");
    EXPECT_EQ(LocalisationSystem::language, Language::Portueguese);
    // The language is static, so it is put back for the tests that follow.
    LocalisationSystem::Reset();
}

class FirstRun : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Replaces the scene's content after the base set-up, so that these scenes hold the
        // language check and little else.
        content = [] { shell_interface::AddFirstRunLanguageCheck(); };
    }
};

TEST_F(FirstRun, SystemLanguageChoosesTheStoredLanguage) {
    struct Case {
        const char* locale;
        const char* stored;
    };
    // The system's names and the game's differ: Portuguese is stored as Portueguese, Japanese as
    // Japan, and Chinese Traditional as plain Chinese. Swedish, which the game lacks, and the
    // unknown locale C both end as English.
    for (Case c : std::vector<Case>{{"pt_BR.UTF-8", "Portueguese"},
                                    {"de_DE.UTF-8", "German"},
                                    {"sv_SE.UTF-8", "English"},
                                    {"ja_JP.UTF-8", "Japan"},
                                    {"zh_TW.UTF-8", "Chinese"},
                                    {"C", "English"}}) {
        // A stored choice wins over the system's language, so without this the second case would
        // still find the first one's Portueguese.
        PlayerPrefs::DeleteAll();
        Debug::ClearCaptured();
        Application::settings().systemLanguage = SystemLanguage::FromLocale(c.locale);
        Load();
        EXPECT_EQ(PlayerPrefs::GetString("Language"), c.stored) << c.locale;
        EXPECT_TRUE(Logged("No Current Language"));
        EXPECT_TRUE(Logged("System Language: " + Application::systemLanguage()));
        EXPECT_EQ(FindObjectOfType<CheckSystemLocalisation>()->currentLanguage, c.stored);
    }
}

TEST_F(FirstRun, StoredChoiceIsKeptWhateverTheSystemSays) {
    PlayerPrefs::SetString("Language", "Thai");
    // Differs from the stored Thai on purpose, so a check that overwrote the choice would be seen.
    Application::settings().systemLanguage = "German";
    Load();
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "Thai");
    EXPECT_TRUE(Logged("Current Language: Thai"));
    EXPECT_FALSE(Logged("No Current Language"));
}

TEST_F(FirstRun, ChoiceAppliesFromTheNextSceneLoad) {
    Application::settings().systemLanguage = "Spanish";
    content = [] {
        shell_interface::AddLocalisationAssets();
        shell_interface::AddFirstRunLanguageCheck();
        GameObject& canvas = MakeCanvas();
        auto* label = GameObject::Create("Title", &canvas.transform())->AddComponent<Text>();
        LocaliseLabel(*label, "settingsMenu_title");
    };
    // The check stores Spanish during this load, too late for the labels of the same scene, which
    // stay English. The second load finds the stored name and shows Ajustes.
    Load();
    EXPECT_EQ(FindGameObject("Title")->GetComponent<Text>()->text, "Settings");
    Load("Second");
    EXPECT_EQ(FindGameObject("Title")->GetComponent<Text>()->text, "Ajustes");
}

// A scene with localised and plain labels, some inactive, and the shell's drop-downs.
class LanguageScene : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Every swap family is made available in the scripted service, so these tests do not
        // depend on the fonts of the machine.
        for (const char* family :
             {LocalisationFonts::kCyrillicFamily, LocalisationFonts::kThaiFamily,
              LocalisationFonts::kJapaneseFamily, LocalisationFonts::kChineseFamily,
              LocalisationFonts::kKoreanFamily})
            fonts.Install(family);
        // Remembered before the swap, because TearDown has to give back the service that was in
        // use.
        installed = Fonts::Current();
        Fonts::Use(&fonts);
        content = [this] {
            shell_interface::AddShellObjects();
            GameObject& canvas = MakeCanvas();
            GameObject* topBar = GameObject::Create("TopBar", &canvas.transform());
            menus = shell_interface::BuildTopBarMenus(canvas, *topBar);
            auto* localised =
                GameObject::Create("Localised", &canvas.transform())->AddComponent<Text>();
            LocaliseLabel(*localised, "menuTitle_campaign");
            GameObject* hidden = GameObject::Create("HiddenLocalised", &canvas.transform());
            LocaliseLabel(*hidden->AddComponent<Text>(), "storeMenu_free");
            hidden->SetActive(false);
            // A label without a key, kept as the counterexample: a font swap must pass it by.
            GameObject::Create("Plain", &canvas.transform())->AddComponent<Text>()->text = "42";
        };
    }
    void TearDown() override {
        Fonts::Use(installed);
        ShellTest::TearDown();
    }
    // Finds inactive labels too. The result is dereferenced unchecked, so the name must belong to
    // an object of this scene that has a Text.
    Text& LabelOf(const std::string& name) {
        return *FindGameObject(name, true)->GetComponent<Text>();
    }
    GameObject& LanguageButton(const std::string& language) {
        return *FindGameObject("Language_" + language, true);
    }
    shell_interface::TopBarMenus menus;
    ScriptedFonts fonts;  // every swap font installed
    FontService* installed = nullptr;
};

TEST_F(LanguageScene, KoreanSwapsTheFontOfLocalisedLabelsOnly) {
    PlayerPrefs::SetString("Language", "Korean");
    Load();
    EXPECT_EQ(LabelOf("Localised").text, "캠페인");
    EXPECT_EQ(LabelOf("Localised").font, LocalisationFonts::kKoreanFamily);
    EXPECT_EQ(LabelOf("HiddenLocalised").font, LocalisationFonts::kKoreanFamily)
        << "inactive labels too";
    EXPECT_EQ(LabelOf("Plain").font, "Default");
    EXPECT_EQ(LanguageButton("Japan").GetComponentInChildren<Text>(true)->font, "Default")
        << "language names are not localised labels";
    // These loads come after a Korean one, so a font family carried over from it would show up
    // here.
    for (const char* latin : {"English", "German", "Turkish"}) {
        PlayerPrefs::SetString("Language", latin);
        Load("Second");
        EXPECT_EQ(LabelOf("Localised").font, "Default") << latin;
    }
    PlayerPrefs::SetString("Language", "Russian");
    Load();
    EXPECT_EQ(LabelOf("Localised").font, LocalisationFonts::kCyrillicFamily);
    EXPECT_EQ(LabelOf("Localised").text, "Кампания");
}

TEST_F(LanguageScene, UnknownStoredNameLeavesEnglish) {
    PlayerPrefs::SetString("Language", "Klingon");
    Load();
    // The stored name is none of the fourteen, so it is ignored, and both text and font stay as
    // for English.
    EXPECT_EQ(LocalisationSystem::language, Language::English);
    EXPECT_EQ(LabelOf("Localised").text, "Campaign");
    EXPECT_EQ(LabelOf("Localised").font, "Default");
}

TEST_F(LanguageScene, CurrentLanguagesButtonCannotBeTapped) {
    PlayerPrefs::SetString("Language", "German");
    Load();
    menus.settings->SettingsOnClick();  // the language buttons start with the panel
    Frames(2);
    GameObject& german = LanguageButton("German");
    EXPECT_FALSE(german.GetComponent<Button>()->interactable());
    EXPECT_FALSE(german.GetComponent<UIImage>()->raycastTarget);
    Color label = german.GetComponentInChildren<Text>(true)->color;
    // The colour is given in bytes and scaled to the range 0 to 1, so 47 becomes about 0.184. The
    // float divisor matters: whole-number division would give 0.
    EXPECT_TRUE(Color::Same(label, Color{47 / 255.0f, 58 / 255.0f, 63 / 255.0f, 1}));
    // The tap reports false because a button that is not interactable refuses it.
    EXPECT_FALSE(Button::ClickByName("Language_German"));
    // French is the control: only the current language's button is blocked, not the whole list.
    GameObject& french = LanguageButton("French");
    EXPECT_TRUE(french.GetComponent<Button>()->interactable());
    EXPECT_TRUE(french.GetComponent<UIImage>()->raycastTarget);
}

TEST_F(LanguageScene, LanguageButtonStoresTheChoiceAndReloadsTheScene) {
    Load();
    menus.settings->SettingsOnClick();
    Frames(2);
    // Forgets what was played while the panel opened, so the count covers the language button
    // alone.
    mixer.ClearPlays();
    // Counts how often the scene's builder ran, which is how the reload is noticed below.
    const int before = builds;
    ASSERT_TRUE(Button::ClickByName("Language_Italian"));
    EXPECT_EQ(Plays("selectSFX1"), 1);
    // The preference is written during the tap itself; the reload needs the frames that follow.
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "Italian");
    Frames(2);
    EXPECT_EQ(builds, before + 1) << "the active scene was loaded again";
    EXPECT_EQ(engine->activeScene().name(), "First");
    EXPECT_EQ(LabelOf("Localised").text, "Campagna");
    EXPECT_EQ(LocalisationSystem::language, Language::Italian);
}

TEST_F(LanguageScene, DriverChoosesLanguagesAsTheButtonsDo) {
    std::ostringstream out, err;
    {
        // No mixer is set, so the driver brings its own, and that one writes the "sound:" lines.
        // The inner block ends the driver's life before the last check looks for the mixer.
        Audio::SetMixer(nullptr);
        ScriptDriver driver(*engine, out, err);
        AddShellDriverCommands(driver);
        Load();
        EXPECT_EQ(driver.RunLine("language Dutch", 1), DriverResult::Ok) << err.str();
        EXPECT_EQ(LabelOf("Localised").text, "Campagne");
        EXPECT_EQ(driver.RunLine("dump prefs", 2), DriverResult::Ok);
        EXPECT_NE(out.str().find("\"Language\":\"Dutch\""), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("sound: selectSFX1\n"), std::string::npos) << out.str();
        // Its button is the current language's now, and refuses the tap.
        Button::ClickByName("Settings_Button");
        Frames(2);
        // Dutch is a valid name whose button refuses the tap, so an expectation fails. The next
        // name does not exist at all, which makes it a bad command, answered with the usage line.
        EXPECT_EQ(driver.RunLine("language Dutch", 3), DriverResult::ExpectationFailed);
        EXPECT_EQ(driver.RunLine("language Dutchish", 4), DriverResult::BadCommand);
        EXPECT_NE(err.str().find("usage: language English|French|"), std::string::npos);
    }
    EXPECT_EQ(Audio::mixer(), nullptr) << "the driver's mixer went with it";
}

// Counts warnings only. The family is matched with its quotation marks, so "DejaVu Sans" does not
// also count a longer name that begins the same way.
int FontWarnings(const std::string& family) {
    int n = 0;
    for (const auto& e : Debug::Captured())
        n += e.level == LogLevel::Warning &&
             e.text.find("\"" + family + "\" is not installed") != std::string::npos;
    return n;
}

TEST(LocalisationFonts, MissingFontIsLoggedOnceAndTheDefaultUsed) {
    // The service always answers with some face; only one that names the family counts.
    ScriptedFonts fonts;
    fonts.Install("DejaVu Sans");
    // An unknown family is answered with this face, whose list of names holds only DejaVu Sans.
    // Asked for Noto Sans CJK KR, the service therefore returns a match that does not count as
    // that family.
    fonts.fallback = FontMatch{"/fonts/DejaVu Sans.ttf", 0, {"DejaVu Sans"}};
    FontService* installed = Fonts::Current();
    Fonts::Use(&fonts);
    Debug::ClearCaptured();
    EXPECT_EQ(LocalisationFonts::Resolve("Noto Sans CJK KR"), "Default");
    // The repeat has to come from memory: it adds neither a warning nor another question to the
    // service.
    EXPECT_EQ(LocalisationFonts::Resolve("Noto Sans CJK KR"), "Default");
    EXPECT_EQ(LocalisationFonts::Resolve("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(FontWarnings("Noto Sans CJK KR"), 1);
    EXPECT_EQ(FontWarnings("DejaVu Sans"), 0);
    // Three calls for two families, so two questions.
    EXPECT_EQ(fonts.asked.size(), 2u) << "each family is asked for once";

    // Another service, or none, is asked afresh: with none no family is installed.
    Fonts::Use(nullptr);
    // This family was found a moment ago. Getting the default now shows that remembered answers
    // end with the service that gave them.
    EXPECT_EQ(LocalisationFonts::Resolve("DejaVu Sans"), "Default");
    // The log was not emptied in between, and the count was 0 before, so this one warning comes
    // from the call above.
    EXPECT_EQ(FontWarnings("DejaVu Sans"), 1);
    Fonts::Use(installed);
}

TEST(LocalisationFonts, TheFiveSwapFontsAreInstalled) {
    // Through the platform's fontconfig service, as the game asks it.
    sdl::FontconfigFonts fontconfig;
    // Both services here are used by pointer and the new one is a local, so the earlier one must
    // be put back before the test ends.
    FontService* installed = Fonts::Current();
    Fonts::Use(&fontconfig);
    // Asks the real service, so the result depends on the fonts of the machine. The failure
    // message names the packages to install.
    for (const char* family : {LocalisationFonts::kCyrillicFamily, LocalisationFonts::kThaiFamily,
                               LocalisationFonts::kJapaneseFamily,
                               LocalisationFonts::kChineseFamily, LocalisationFonts::kKoreanFamily})
        EXPECT_EQ(LocalisationFonts::Resolve(family), family)
            << "install fonts-dejavu-core, fonts-noto-core and fonts-noto-cjk (scripts/setup)";
    Fonts::Use(installed);
}

class Bullets : public ShellTest {};

TEST_F(Bullets, EachLanguageMovesTheBulletsOfItsOwnTable) {
    struct Case {
        const char* language;
        float first, second;  // expected y; 7 is where the scene put them
    };
    // Each bullet has its own table, and a language may be in one, both or neither. Chinese moves
    // both, to 10 and -91; Turkish moves only the second and Dutch only the first; English and an
    // unknown name leave both at 7.
    for (Case c : std::vector<Case>{{"English", 7, 7},
                                    {"Chinese", 10, -91},
                                    {"Turkish", 7, -44},
                                    {"Dutch", -115, 7},
                                    {"Thai", -45, -53},
                                    {"Korean", 7, -40},
                                    {"Klingon", 7, 7}}) {
        // Stored before the load, because the bullets take their place as the scene comes up.
        PlayerPrefs::SetString("Language", c.language);
        content = [] {
            GameObject* a = GameObject::Create("Bullet1");
            // The three coordinates differ, so a change to x or z, or a mix-up of the axes, would
            // fail the comparison as well.
            a->transform().localPosition = {3, 7, 5};
            a->AddComponent<BulletAdjustment>();
            GameObject* b = GameObject::Create("Bullet2");
            b->transform().localPosition = {3, 7, 5};
            b->AddComponent<BulletAdjustment2>();
        };
        Load();
        EXPECT_EQ(FindGameObject("Bullet1")->transform().localPosition, (Vector3{3, c.first, 5}))
            << c.language;
        EXPECT_EQ(FindGameObject("Bullet2")->transform().localPosition, (Vector3{3, c.second, 5}))
            << c.language;
    }
}

}  // namespace
