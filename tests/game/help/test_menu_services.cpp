// The menu's services: the hard card's video buttons, the advertising set-up's pacing bound, the
// rate-me prompt and its rating page, and the achievements owner and button.
#include "engine/core/Application.h"
#include "engine/services/Achievements.h"
#include "engine/services/Adverts.h"
#include "engine/services/DesktopBrowser.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/menus/Hard_AdManager.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/profile/AchievementsCommand.h"
#include "game/profile/CloudGameServices.h"
#include "game/rewards/AdBannerManager.h"
#include "game/rewards/RateMeButtonCommand.h"
#include "game/rewards/RateMeManager.h"
#include "game/scenes/AdsDriver.h"
#include "game/scenes/HelpInterface.h"
#include "game/scenes/ResultsDriver.h"
#include "game/scenes/ShellInterface.h"
#include "tests/game/menus/MenuFixture.h"

using namespace engine;

namespace {

// Drives a menu scene through script driver commands while test doubles play the achievements
// service, the network and the adverts. The scene's builder runs again at each visit, but
// preferences and the single-instance service objects carry over, and much of what is tested here
// is how a later visit treats that state. An advert is ready, and has a result, only when a test
// says so with an "ad" command. Services are replaced through static hooks, which have to be
// cleared before the objects behind them go.
constexpr const char* kMenuScene = "MenuWithServices";

// The menu scene with the pieces the help interface adds to it, where the scene lacks them.
void AddMenuPieces() {
    GameObject* canvas = FindGameObject("Canvas", true);
    GameObject* hard = FindGameObject("Daily_Hard", true);
    // Each search includes inactive objects, so a piece that the scene already has but keeps
    // hidden is not built a second time.
    if (hard && !hard->GetComponentInChildren<Hard_AdManager>(true))
        help_interface::AttachHardBlockAdverts(*hard);
    if (canvas && !FindObjectOfType<RateMeManager>(true))
        help_interface::BuildRateMeButton(*canvas, {0, -700});
    if (canvas && !FindObjectOfType<AchievementsCommand>(true))
        help_interface::BuildAchievementsButton(*canvas, {420, -820});
    // Added without a check, at every visit: an instance that finds an earlier one still alive
    // steps back by itself, as the pacing test shows for AdBannerManager.
    help_interface::AddServiceInstances();
}

class MenuServices : public testmenu::MenuTest {
protected:
    // Registered by address in SetUp, so it has to stay alive until TearDown unregisters it.
    RecordingAchievements achievements;
    // The probe reads this at each call, so a test can go offline between two visits just by
    // changing it.
    bool online = true;
    std::vector<std::string> opened;

    void SetUp() override {
        // The base comes first, because the driver and the engine used below are set up there.
        MenuTest::SetUp();
        AddResultsDriverCommands(*driver);
        AddAdsDriverCommands(*driver);
        Achievements::Use(&achievements);
        Reachability::SetProbe([this] { return online; });
        engine->RegisterScene(kMenuScene, 51, [] {
            // The scene has to stand before the pieces are added, since AddMenuPieces looks for
            // its canvas and its hard card by name.
            menu_scene::BuildMenuScene();
            AddMenuPieces();
        });
    }
    // The hooks go before the base fixture closes, so nothing that runs while it closes can reach
    // the doubles through them.
    void TearDown() override {
        Reachability::SetProbe(nullptr);
        Achievements::Use(nullptr);
        Application::settings().openUrl = nullptr;
        DesktopBrowser::SetLauncher(nullptr);
        MenuTest::TearDown();
    }
    // Each call builds the scene anew and counts as one more menu visit in mainMenuCount.
    void OpenServicesMenu() {
        Run(std::string("scene ") + kMenuScene);
        Run("network wait");
    }
    Button* ButtonNamed(const std::string& name) {
        GameObject* o = FindGameObject(name, true);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    // False for a missing object as well as for one hidden by itself or by a parent, so an
    // EXPECT_FALSE on it does not prove that the object exists.
    bool Shown(const std::string& name) {
        GameObject* o = FindGameObject(name, true);
        return o && o->activeInHierarchy();
    }
    ScriptedAdverts& Ads() { return DriverAdverts(); }
};

TEST_F(MenuServices, OnlyAHardCardVideoWatchedToTheEndOpensTheCard) {
    struct Case {
        std::string result;
        std::string line;
    };
    // The finished video comes last because it opens the card for good, and every round starts by
    // asserting that the card is still locked.
    for (const Case& c : std::vector<Case>{{"skipped", "Player skipped the ad."},
                                           {"failed", "Player failed to launch the ad? "},
                                           {"finished", "Player watched ad."}}) {
        OpenServicesMenu();
        ASSERT_FALSE(Gd().hardUnlocked);
        Button* price = ButtonNamed("DailyHard_Unlock");
        Button* footer = ButtonNamed(help_interface::kHardFooterVideoButton);
        ASSERT_TRUE(price && footer);
        EXPECT_FALSE(price->interactable()) << "untappable until an advert is ready";
        EXPECT_FALSE(footer->interactable());
        Run("ad ready rewardedVideo");
        // The buttons take up the advert's readiness in a frame, not at the moment the advert
        // becomes ready.
        Run("frames 1");
        EXPECT_TRUE(price->interactable());
        EXPECT_TRUE(footer->interactable());

        // Emptied before the tap, so the count below covers this round's answer and not an earlier
        // one.
        Debug::ClearCaptured();
        ASSERT_TRUE(Button::ClickByName("DailyHard_Unlock"));
        EXPECT_EQ(Ads().showing(), std::optional<std::string>("rewardedVideo"));
        Run("ad result " + c.result);
        Run("frames 2");
        EXPECT_TRUE(Logged(c.line)) << c.result;
        EXPECT_EQ(CountLogged(c.line), 1) << "one card, one answer";
        EXPECT_EQ(Gd().hardUnlocked, c.result == "finished") << c.result;
        EXPECT_EQ(Logged("Saved Player Data To Local File"), c.result == "finished");
        GameObject* priceGroup = FindGameObject("Daily_Hard", true)->FindDescendant("Price_GRP");
        EXPECT_EQ(priceGroup->activeSelf(), c.result != "finished")
            << "the open card puts its price away";
    }
}

TEST_F(MenuServices, ATapOnAVideoButtonWhileTheListScrollsShowsNoAdvert) {
    OpenServicesMenu();
    // With an advert ready the button can be tapped, so only the scroll guard is left to hold the
    // advert back.
    Run("ad ready rewardedVideo");
    Run("frames 1");
    Hard_AdManager* adverts = FindObjectOfType<Hard_AdManager>(true);
    ASSERT_NE(adverts, nullptr);
    ScrollClickPrevention* guard = adverts->scrollClickPrevention.get();
    ASSERT_NE(guard, nullptr) << "the guard comes from the card's purchase component";
    guard->isScrolling = true;
    ASSERT_TRUE(Button::ClickByName("DailyHard_Unlock"));
    EXPECT_TRUE(adverts->isScrolling);
    EXPECT_EQ(Ads().showCount(), 0);
    // The same tap now shows the advert, which proves that the scrolling flag alone made the
    // difference.
    guard->isScrolling = false;
    ASSERT_TRUE(Button::ClickByName("DailyHard_Unlock"));
    EXPECT_EQ(Ads().showCount(), 1);
}

TEST_F(MenuServices, TheAdvertisingSetUpBoundsThePacingCounterAndStaysOne) {
    struct Case {
        int before, after;
    };
    // The counter is cut to at most 4 and otherwise left alone: 7 and 5 become 4, while 4 and 3
    // stay.
    for (Case c : std::vector<Case>{{7, 4}, {5, 4}, {4, 4}, {3, 3}}) {
        // The instance outlives its scene. Left in place, it would make the next scene's copy
        // remove itself, and the round would not test a fresh set-up.
        if (AdBannerManager::ABM) {
            Destroy(AdBannerManager::ABM->gameObject());
            Run("frames 1");
        }
        PlayerPrefs::SetInt("puzzlesCompletedThisSession", c.before);
        OpenServicesMenu();
        EXPECT_EQ(PlayerPrefs::GetInt("puzzlesCompletedThisSession"), c.after) << c.before;
    }
    AdBannerManager* first = AdBannerManager::ABM;
    OpenServicesMenu();
    Run("frames 1");
    EXPECT_EQ(AdBannerManager::ABM, first) << "a later scene's copy removes itself";
    int copies = 0;
    // Counts by name over all the engine's objects, because the ABM pointer would look right even
    // with a second copy beside it.
    Engine::Get().VisitAllObjects([&](GameObject& o) { copies += o.name == "AdBannerManager"; });
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(Adverts::IsInitialized());
}

TEST_F(MenuServices, RateMeComesAtTheTwentiethVisitOnlineAndWaitsAVisitWhenOffline) {
    // One visit takes 18 to 19, a step short of the twentieth.
    PlayerPrefs::SetInt("mainMenuCount", 18);
    OpenServicesMenu();
    EXPECT_EQ(PlayerPrefs::GetInt("mainMenuCount"), 19);
    EXPECT_FALSE(Shown(help_interface::kRateMeButton));

    online = false;
    Debug::ClearCaptured();
    // This visit reaches 20 and finds no network, so the count goes back to 19. Left at 20, it
    // would move past the number that brings the button.
    OpenServicesMenu();
    EXPECT_TRUE(Logged("Rate Me Button Will Not Show, No Internet!"));
    EXPECT_FALSE(Shown(help_interface::kRateMeButton));
    EXPECT_EQ(PlayerPrefs::GetInt("mainMenuCount"), 19) << "the next visit reaches 20 again";

    online = true;
    OpenServicesMenu();
    EXPECT_TRUE(Logged("Rate Me Button Will Show, We Have Internet Access!"));
    EXPECT_TRUE(Shown(help_interface::kRateMeButton));
    EXPECT_EQ(PlayerPrefs::GetInt("mainMenuCount"), 20);

    // A desktop has no app store: the button opens the game's web page, and only a page that
    // opened counts as rated. A browser that cannot start leaves the button for another try.
    std::vector<std::string> started;
    bool browserStarts = false;
    // Keeps the last argument, which is the address, and answers with a flag read by reference, so
    // the test can let the browser start later on.
    DesktopBrowser::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv.back());
        return browserStarts;
    });
    Application::settings().openUrl = [](const std::string& url) {
        return DesktopBrowser::Open(url);
    };
    Debug::ClearCaptured();
    ASSERT_TRUE(Button::ClickByName(help_interface::kRateMeButton));
    EXPECT_EQ(started, std::vector<std::string>{shell_interface::kPublisherSite});
    EXPECT_TRUE(Logged("The rating page did not open: the rate button stays for another try"));
    EXPECT_EQ(PlayerPrefs::GetInt("hasRated"), 0);
    EXPECT_TRUE(ButtonNamed(help_interface::kRateMeButton)->GetComponent<UIImage>()->enabled());

    browserStarts = true;
    ASSERT_TRUE(Button::ClickByName(help_interface::kRateMeButton));
    // The list was not emptied after the failed try, so two entries mean one launch for each tap.
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("hasRated"), 1);
    EXPECT_FALSE(ButtonNamed(help_interface::kRateMeButton)->GetComponent<UIImage>()->enabled());
    // The launcher refers to locals of this test, so it is taken out before they end.
    DesktopBrowser::SetLauncher(nullptr);

    for (int visit = 0; visit < 5; ++visit) OpenServicesMenu();
    EXPECT_EQ(PlayerPrefs::GetInt("mainMenuCount"), 20) << "no more counting once rated";
    EXPECT_FALSE(Shown(help_interface::kRateMeButton));
}

TEST_F(MenuServices, APhoneStoreLinkIsRefusedOnTheDesktopAndCountsForNothing) {
    OpenServicesMenu();
    Application::settings().openUrl = [](const std::string& url) {
        return DesktopBrowser::Open(url);
    };
    // A bare command outside the menu keeps its default link, the phone store's. Its scheme is not
    // https, so the browser refuses it, and a page that did not open leaves hasRated at 0.
    GameObject* o = GameObject::Create("Rate");
    auto* command = o->AddComponent<RateMeButtonCommand>();
    EXPECT_EQ(command->rateLink, "market://details?id=" + Application::identifier());
    command->RateButtonOnClick();
    EXPECT_EQ(PlayerPrefs::GetInt("hasRated", 0), 0);
}

TEST_F(MenuServices, EarnedFlowersUnlockAtTheFirstSignInAndNotAtTheNextStart) {
    PlayerPrefs::SetInt("FirstCloudOneLogin", 1);  // the data is made first, without a sign-in
    OpenServicesMenu();
    // A reference into the live player data. Entry i belongs to block i + 2 and flower i + 1, so
    // entry 3 is block 5 and flower 4. A 0 among the first four numbers means a missing petal.
    auto& secrets = Gd().blockSecretsUnlocked;
    secrets[0] = {1, 1, 1, 1, 1, 2, 3, 4};  // block 2: flower 1
    secrets[1] = {1, 1, 1, 0, 1, 2, 3, 0};  // block 3: three petals only
    secrets[3] = {1, 1, 1, 1, 4, 4, 4, 4};  // block 5: flower 4
    achievements.unlocked.clear();

    // A run whose achievements owner signs in for the first time.
    PlayerPrefs::SetInt("FirstCloudOneLogin", 0);
    // A new owner leaves the service alone while an old one lives, so the old one is destroyed and
    // a frame passes before the next is made.
    Destroy(CloudGameServices::CGServices->gameObject());
    Run("frames 1");
    Debug::ClearCaptured();
    GameObject::Create("CloudGameServices")->AddComponent<CloudGameServices>();
    Run("frames 3");
    EXPECT_TRUE(Logged("CloudOne Login Success"));
    EXPECT_TRUE(Logged("This your first login into GameCenter for Tollgrove"));
    EXPECT_TRUE(Logged("Unlocking all your flower achievements"));
    // Flower 2 is absent because its block has only three of the four petals.
    EXPECT_EQ(achievements.unlocked,
              (std::vector<std::string>{"Flower1Completed", "Flower4Completed"}));
    EXPECT_EQ(PlayerPrefs::GetInt("FirstCloudOneLogin"), 1);
    EXPECT_FALSE(achievements.lastOptions.cloudSaving);
    EXPECT_TRUE(achievements.lastOptions.autoSignIn);
    EXPECT_TRUE(achievements.lastOptions.autoCloudLoad);

    // The next run signs in again and unlocks nothing.
    achievements.unlocked.clear();
    // The menu and the first run have already initialised the service, so the later checks count
    // from here and not from zero.
    const int initialised = achievements.initializeCalls;
    Destroy(CloudGameServices::CGServices->gameObject());
    Run("frames 1");
    Debug::ClearCaptured();
    GameObject::Create("CloudGameServices")->AddComponent<CloudGameServices>();
    Run("frames 3");
    EXPECT_EQ(achievements.initializeCalls, initialised + 1);
    EXPECT_TRUE(Logged("CloudOne Login Success"));
    EXPECT_FALSE(Logged("This your first login into GameCenter for Tollgrove"));
    EXPECT_TRUE(achievements.unlocked.empty());

    // A menu visit brings a copy that leaves the service alone.
    OpenServicesMenu();
    EXPECT_EQ(achievements.initializeCalls, initialised + 1);
}

TEST_F(MenuServices, TheAchievementsButtonSignsInFirstAndThenUnlocksAndShowsTheScreen) {
    // Marks the first sign-in as done, so opening the menu unlocks nothing and the lists below
    // come from the taps alone.
    PlayerPrefs::SetInt("FirstCloudOneLogin", 1);
    OpenServicesMenu();
    auto& secrets = Gd().blockSecretsUnlocked;
    secrets[0] = {1, 1, 1, 1, 1, 2, 3, 4};
    secrets[3] = {1, 1, 1, 1, 4, 4, 4, 4};

    achievements.signedIn = false;
    Debug::ClearCaptured();
    ASSERT_TRUE(Button::ClickByName(help_interface::kAchievementsButton));
    EXPECT_EQ(achievements.signInRequests, 1);
    EXPECT_TRUE(achievements.unlocked.empty()) << "signed out, the tap only signs in";
    EXPECT_EQ(achievements.screensShown, 0);
    EXPECT_FALSE(Logged("Checking to see if all achievements have been properly unlocked"));

    achievements.signedIn = true;
    ASSERT_TRUE(Button::ClickByName(help_interface::kAchievementsButton));
    EXPECT_TRUE(Logged("Checking to see if all achievements have been properly unlocked"));
    EXPECT_EQ(achievements.unlocked,
              (std::vector<std::string>{"Flower1Completed", "Flower4Completed"}));
    EXPECT_EQ(achievements.screensShown, 1);
    // Still one: the second tap found the player signed in and asked for no further sign-in.
    EXPECT_EQ(achievements.signInRequests, 1);
}

TEST_F(MenuServices, TheDriverSignsThePlayerOutAndInAndDumpsTheUnlocks) {
    achievements.unlocked = {"Flower2Completed"};
    Run("achievements sign-out");
    EXPECT_FALSE(Achievements::IsSignedIn());
    // Empties the driver's output, so that the dump is the only text left to parse.
    out.str("");
    Run("dump achievements");
    // Compared as parsed JSON, so spacing and key order do not matter. The inner braces around the
    // single name make an array.
    EXPECT_EQ(nlohmann::json::parse(out.str()),
              (nlohmann::json{{"signedIn", false}, {"unlocked", {"Flower2Completed"}}}));
    Run("achievements sign-in");
    EXPECT_TRUE(Achievements::IsSignedIn());
    // An unknown word or network is a bad command. A well-formed result with no advert on screen
    // is a failed expectation instead.
    EXPECT_EQ(TryRun("achievements maybe"), DriverResult::BadCommand);
    EXPECT_EQ(TryRun("ad network elsewhere"), DriverResult::BadCommand);
    EXPECT_EQ(TryRun("ad result finished"), DriverResult::ExpectationFailed) << "nothing shown";
}

TEST(FlowerAchievements, FlowerNIsTheBlockAfterItAndOnlyOneToTwentyExist) {
    EXPECT_EQ(FlowerAchievementId(1), "Flower1Completed");
    EXPECT_EQ(FlowerAchievementId(20), "Flower20Completed");
    EXPECT_EQ(FlowerAchievementId(0), "");
    EXPECT_EQ(FlowerAchievementId(21), "");
    RecordingAchievements recorder;
    Achievements::Use(&recorder);
    // Three numbers outside 1 to 20 surround the check, and only 7 reaches the service: the others
    // are dropped, not sent on with an empty id.
    for (int n : {-1, 0, 21, 7}) UnlockFlowerAchievement(n);
    Achievements::Use(nullptr);
    EXPECT_EQ(recorder.unlocked, (std::vector<std::string>{"Flower7Completed"}));
}

}  // namespace
