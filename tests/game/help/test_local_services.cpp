// The desktop's stand-ins on their own: the local achievements with their file and screen (in
// the player's language, as the advert screen is), the browser link that opens only https pages,
// and a button's disconnected state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/net/Reachability.h"
#include "engine/services/DesktopBrowser.h"
#include "engine/services/LocalAchievements.h"
#include "engine/services/SimulatedAdverts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/rewards/NoInternetButton.h"
#include "game/scenes/HelpInterface.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class LocalServices : public ::testing::Test {
protected:
    Engine engine;
    fs::path dir, file;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tg_local_services_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left. The directory is
        // not created here: the service has to make it when it first writes.
        fs::remove_all(dir);
        file = dir / "achievements.json";
        Application::settings().contentPath = TG_CONTENT_DIR;
        LocalisationSystem::Reset();
        Debug::ClearCaptured();
    }
    void TearDown() override {
        LocalisationSystem::Reset();
        DesktopBrowser::SetLauncher(nullptr);
        Reachability::SetProbe(nullptr);
        fs::remove_all(dir);
    }
    // One step is a sixtieth of a second, so Frames(30) is half a second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    std::unique_ptr<LocalAchievements> Service() {
        return std::make_unique<LocalAchievements>(file, help_interface::AchievementsSettings());
    }
    // Gives the callback one frame to arrive; it sets a local by reference, so it must not come
    // later. The function returns void because the ASSERT macros need that.
    void SignIn(LocalAchievements& service) {
        bool done = false;
        service.Initialize({}, [&] { done = true; });
        Frames(1);
        ASSERT_TRUE(done);
        ASSERT_TRUE(service.IsSignedIn());
    }
    // Takes the platform's id, such as tollgrove.flower.01, not the game's Flower1Completed. A
    // missing row gives a marker text, so the comparison fails with a readable message instead of
    // following a null pointer.
    std::string RowState(const std::string& platformId) {
        GameObject* row = FindGameObject(LocalAchievements::kRowPrefix + platformId);
        if (!row) return "<no row>";
        return row->transform()
            .Find(LocalAchievements::kRowStateName)
            ->gameObject()
            ->GetComponent<Text>()
            ->text;
    }
};

TEST_F(LocalServices, UnlocksNeedASignInAndAreKeptInTheDataDirectory) {
    auto service = Service();
    service->Unlock("Flower1Completed");
    EXPECT_FALSE(service->IsUnlocked("Flower1Completed")) << "lost while nobody is signed in";
    SignIn(*service);
    // Flower 4 goes in before flower 1, and flower 1 twice: the expected list still starts with 01
    // and holds it once.
    service->Unlock("Flower4Completed");
    service->Unlock("Flower1Completed");
    service->Unlock("Flower1Completed");
    service->Unlock("Flower21Completed");
    EXPECT_TRUE(
        Debug::Contains("Achievement Flower21Completed is not one of this game's achievements"));
    EXPECT_EQ(service->UnlockedIds(),
              (std::vector<std::string>{"tollgrove.flower.01", "tollgrove.flower.04"}));
    EXPECT_TRUE(fs::exists(file));

    // This second service is not signed in, so what it knows was read from the file when it was
    // built.
    auto again = Service();
    EXPECT_TRUE(again->IsUnlocked("Flower1Completed"));
    EXPECT_TRUE(again->IsUnlocked("Flower4Completed"));
    EXPECT_FALSE(again->IsUnlocked("Flower2Completed"));
    EXPECT_FALSE(again->IsSignedIn()) << "every run signs in anew";
}

TEST_F(LocalServices, ADamagedFileIsKeptAsideAndTheBackupRead) {
    {
        auto service = Service();
        SignIn(*service);
        service->Unlock("Flower1Completed");
        service->Unlock("Flower2Completed");  // the file before this one is the backup now
    }
    { std::ofstream(file) << "{\"unlocked\": [oops"; }
    // Flower 1's write became the backup when flower 2 was written, so the backup is one unlock
    // behind: flower 1 comes back and flower 2 is lost.
    auto service = Service();
    EXPECT_EQ(service->UnlockedIds(), (std::vector<std::string>{"tollgrove.flower.01"}));
    EXPECT_TRUE(fs::exists(fs::path(file.string() + ".damaged")));
    bool warned = false;
    for (const LogEntry& e : Debug::Captured())
        warned |= e.level == LogLevel::Warning && e.text.find("is damaged") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(LocalServices, TheScreenListsEveryFlowerWithItsStateAndClosesItself) {
    auto service = Service();
    service->ShowAchievementsUI();
    EXPECT_EQ(FindGameObject(LocalAchievements::kScreenName), nullptr) << "signed out: no screen";
    SignIn(*service);
    service->Unlock("Flower1Completed");
    service->Unlock("Flower4Completed");
    service->ShowAchievementsUI();
    ASSERT_NE(FindGameObject(LocalAchievements::kScreenName), nullptr);
    int rows = 0;
    for (int n = 1; n <= 20; ++n) {
        char id[32];
        std::snprintf(id, sizeof id, "tollgrove.flower.%02d", n);
        rows += FindGameObject(LocalAchievements::kRowPrefix + std::string(id)) != nullptr;
        EXPECT_EQ(RowState(id), n == 1 || n == 4 ? "Unlocked" : "Locked") << id;
    }
    EXPECT_EQ(rows, 20);
    ASSERT_TRUE(Button::ClickByName(LocalAchievements::kCloseButtonName));
    Frames(1);
    EXPECT_EQ(FindGameObject(LocalAchievements::kScreenName), nullptr);
}

std::string TextOf(const std::string& object) {
    GameObject* o = FindGameObject(object, true);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
}

TEST_F(LocalServices, TheStandInScreensSpeakThePlayersLanguageWhenTheyOpen) {
    auto service = Service();
    SignIn(*service);
    service->Unlock("Flower2Completed");
    // The language changes after the service was built and signed in, so a screen with texts fixed
    // at that time would still be English.
    LocalisationSystem::SetLocalisedLanguage("German");
    service->ShowAchievementsUI();
    EXPECT_EQ(TextOf("AchievementsTitle"), "Erfolge");
    EXPECT_EQ(RowState("tollgrove.flower.02"), "Freigeschaltet");
    EXPECT_EQ(RowState("tollgrove.flower.03"), "Gesperrt");
    GameObject* row =
        FindGameObject(LocalAchievements::kRowPrefix + std::string("tollgrove.flower.02"));
    ASSERT_NE(row, nullptr);
    // Searches below this one row, because the rows use the same child names and a search of the
    // whole scene could return another row's text.
    auto rowText = [row](const char* name) {
        return row->transform().Find(name)->gameObject()->GetComponent<Text>()->text;
    };
    EXPECT_EQ(rowText("AchievementTitle"), "Blume 2");
    // Flower n belongs to block n + 1, so flower 2 names block 3.
    EXPECT_EQ(rowText("AchievementDescription"), "Alle vier Geheimnisse von Block 3");

    // The next opening follows a language chosen meanwhile.
    LocalisationSystem::SetLocalisedLanguage("Japan");
    // Nobody closed the German screen, so this call meets it still open; the title is read a frame
    // later.
    service->ShowAchievementsUI();
    Frames(1);
    EXPECT_EQ(TextOf("AchievementsTitle"), "実績");

    Reachability::SetProbe([] { return true; });
    SimulatedAdverts adverts(help_interface::AdvertNetworkSettings());
    adverts.Initialize("game", false);
    Frames(1);
    adverts.LoadNow("video");
    // Set between loading and showing: a headline chosen at load time would still be Japanese.
    LocalisationSystem::SetLocalisedLanguage("French");
    adverts.Show("video");
    Frames(1);
    EXPECT_EQ(TextOf("AdvertHeadline"), "Publicité");
    EXPECT_EQ(TextOf("AdvertSkipText"), "Passer");
}

TEST_F(LocalServices, OnlyHttpsPagesReachTheBrowserAndAlwaysAsOneArgument) {
    std::vector<std::vector<std::string>> started;
    DesktopBrowser::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    struct Case {
        std::string url;
        bool opens;
    };
    // Beside the one good address, the list has other schemes, a scheme with nothing after it, a
    // space, a line break followed by option-like text, a local file, and a leading dash that a
    // command line program could take for an option.
    for (const Case& c : std::vector<Case>{{"https://tollgrove.example/terms", true},
                                           {"market://details?id=com.tollgrove.game", false},
                                           {"http://tollgrove.example/terms", false},
                                           {"https://", false},
                                           {"https://a.example/x y", false},
                                           {"https://a.example/\n--help", false},
                                           {"file:///etc/passwd", false},
                                           {"-https://a.example", false}}) {
        started.clear();
        EXPECT_EQ(DesktopBrowser::Open(c.url), c.opens) << c.url;
        // The whole list is compared, so an extra launch, a third argument or an address split in
        // two fails as well.
        const std::vector<std::vector<std::string>> expected =
            c.opens ? std::vector<std::vector<std::string>>{{"xdg-open", c.url}}
                    : std::vector<std::vector<std::string>>{};
        EXPECT_EQ(started, expected) << c.url;
    }
    EXPECT_TRUE(
        Debug::Contains("Not opening market://details?id=com.tollgrove.game on the "
                        "desktop: only https pages open in the browser"));
}

TEST_F(LocalServices, AButtonThatNeedsTheInternetShowsItselfDisconnectedHalfASecondIn) {
    for (bool online : {false, true}) {
        // The flag is captured by value, because the probe stays installed after this round's
        // variable is gone.
        Reachability::SetProbe([online] { return online; });
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* o = GameObject::Create("VideoButton", &canvas->transform());
        RectTransform::Of(*o)->SetSize({200, 100});
        auto* image = o->AddComponent<UIImage>();
        image->sprite.key = "ui/button/buy_ad";
        auto* button = o->AddComponent<Button>();
        button->targetGraphic = image;
        GameObject* labelObject = GameObject::Create("Label", &o->transform());
        auto* label = labelObject->AddComponent<Text>();
        label->text = "Free";
        GameObject* extra = GameObject::Create("Sparkles", &o->transform());
        help_interface::AddNoInternetState(*button, label, extra);

        // 27 frames are 0.45 s and the next 6 make 0.55 s, so the two looks fall on either side of
        // the half second.
        Frames(27);
        EXPECT_EQ(image->sprite.key, "ui/button/buy_ad") << "not looked at before 0.5 s";
        Frames(6);
        EXPECT_EQ(image->sprite.key, online ? "ui/button/buy_ad" : "ui/icon/no_internet");
        EXPECT_EQ(label->text, online ? "Free" : "");
        EXPECT_EQ(button->interactable(), online);
        EXPECT_EQ(image->raycastTarget, online);
        EXPECT_EQ(extra->activeSelf(), online);
        Destroy(canvas);
        Frames(1);
    }
}

}  // namespace
