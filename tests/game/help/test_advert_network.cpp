// The simulated advert network on its own: loads that need the network, the advert screen's
// countdown and skip button, the three ways an advert ends, and the shows it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/net/Reachability.h"
#include "engine/services/SimulatedAdverts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Steps a SimulatedAdverts through engine frames and watches it from three sides: its own state,
// the objects of the advert screen, and the words its listener writes into heard. The reachability
// probe reads the online flag, so a test cuts or restores the network by flipping it. Fresh builds
// a network that is not initialised, Loaded brings it to a ready "video" and empties heard, and
// Run moves time on. The tests compare heard as a whole list, so the order of events and any
// surplus event count too.
class AdvertNetwork : public ::testing::Test {
protected:
    Engine engine;
    bool online = true;
    std::vector<std::string> heard;
    std::unique_ptr<SimulatedAdverts> ads;

    void SetUp() override {
        // The probe keeps a pointer to this fixture and reads the flag at the moment it is asked,
        // so TearDown has to remove it before the fixture dies.
        Reachability::SetProbe([this] { return online; });
        Fresh();
    }
    // A network that was never initialised, with one listener that writes down what it hears.
    void Fresh() {
        heard.clear();
        ads.reset();
        SimulatedAdverts::Settings s;
        // The waits in the tests are built around these three figures, mostly 0.1 s to either
        // side; change one and the Run calls must follow.
        s.loadSeconds = 1;
        s.advertSeconds = 3;
        s.skipAfterSeconds = 1;
        ads = std::make_unique<SimulatedAdverts>(s);
        AdvertListener l;
        l.onReady = [this](const std::string& p) { heard.push_back("ready " + p); };
        l.onStart = [this](const std::string& p) { heard.push_back("start " + p); };
        l.onFinish = [this](const std::string& p, ShowResult r) {
            heard.push_back(std::string(ShowResultName(r)) + " " + p);
        };
        ads->AddListener(l);
    }
    void TearDown() override {
        // Destroys the network while the probe is still in place. Left to the member's own
        // destructor, it would go only after the probe was removed.
        ads.reset();
        Reachability::SetProbe(nullptr);
    }
    void Run(double seconds) {
        // The added half makes the cast round to the nearest frame: 1.1 s gives 66.5 and so 66
        // frames, 0.05 s gives 3.5 and so 3.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.RunFrame(1.0 / 60);
    }
    GameObject* Find(const std::string& name) { return FindGameObject(name); }
    // Initialised and loaded: the advert of "video" can be shown.
    void Loaded() {
        ads->Initialize("game", false);
        Run(1.1);
        // A failed ASSERT returns from this helper only; the test that called it would still run
        // on.
        ASSERT_TRUE(ads->IsReady("video"));
        heard.clear();
    }
};

TEST_F(AdvertNetwork, PlacementsLoadOnlyWhileOnlineAndALoadStartsOverOffline) {
    EXPECT_FALSE(ads->IsReady("video")) << "nothing loads before the network is initialised";
    ads->Initialize("game-1", false);
    EXPECT_EQ(ads->gameId(), "game-1");
    Run(0.9);
    EXPECT_FALSE(ads->IsReady("video"));
    Run(0.2);
    EXPECT_TRUE(ads->IsReady("video"));
    EXPECT_TRUE(ads->IsReady("rewardedVideo"));
    EXPECT_FALSE(ads->IsReady("banner")) << "only the placements of the settings load";
    EXPECT_EQ(heard, (std::vector<std::string>{"ready video", "ready rewardedVideo"}));

    ads->Show("video");
    ASSERT_TRUE(ads->EndAdvert(ShowResult::Finished));
    online = false;
    // Three times the load time, so a load that ignored the network would have finished by now.
    Run(3);
    EXPECT_FALSE(ads->IsReady("video")) << "an advert shown is used up and reloads online only";
    online = true;
    Run(0.9);
    EXPECT_FALSE(ads->IsReady("video")) << "the load starts over when the network is back";
    Run(0.2);
    EXPECT_TRUE(ads->IsReady("video"));
}

TEST_F(AdvertNetwork, AnAdvertCountsDownOffersSkipLateAndEndsAsThePlayerOrTheNetworkDecides) {
    enum class End { Watch, Skip, NetworkLost };
    struct Case {
        End end;
        std::string result;
    };
    for (const Case& c : std::vector<Case>{{End::Watch, "finished video"},
                                           {End::Skip, "skipped video"},
                                           {End::NetworkLost, "failed video"}}) {
        online = true;
        // Each way of ending gets a new network and an empty list, so nothing carries over from
        // the pass before.
        Fresh();
        Loaded();
        ads->Show("video");
        ASSERT_TRUE(Find(SimulatedAdverts::kScreenName));
        EXPECT_EQ(ads->showing(), std::optional<std::string>("video"));
        EXPECT_FALSE(ads->IsReady("video"));
        Text* countdown = Find(SimulatedAdverts::kCountdownName)->GetComponent<Text>();
        EXPECT_EQ(countdown->text, "3");
        EXPECT_TRUE(FindGameObject("AdvertBackdrop")->GetComponent<UIImage>()->raycastTarget)
            << "nothing under the advert can be pressed";
        Run(0.5);
        EXPECT_FALSE(Button::ClickByName(SimulatedAdverts::kSkipButtonName)) << "no skip yet";
        Run(0.6);
        // 1.1 s have gone and 1.9 s remain, which the label shows rounded up as 2.
        EXPECT_EQ(countdown->text, "2");
        EXPECT_TRUE(ads->SkipShown());
        switch (c.end) {
            case End::Watch:
                // 0.5 + 0.6 + 2 makes 3.1 s, just past the 3 s the advert lasts.
                Run(2);
                break;
            case End::Skip:
                ASSERT_TRUE(Button::ClickByName(SimulatedAdverts::kSkipButtonName));
                break;
            case End::NetworkLost:
                online = false;
                Run(0.05);
                break;
        }
        Run(0.05);
        EXPECT_EQ(heard, (std::vector<std::string>{"start video", c.result}));
        EXPECT_FALSE(ads->showing());
        EXPECT_EQ(Find(SimulatedAdverts::kScreenName), nullptr) << "the screen is gone";
    }
}

TEST_F(AdvertNetwork, AShowThatCannotPlayFailsAtOnce) {
    ads->Show("video");  // not initialised
    Run(0.05);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed video"}));
    Loaded();
    ads->Show("banner");  // nothing of that placement loaded
    // No frame runs before the flag is set back, so being offline touches this one Show and not
    // the loaded adverts.
    online = false;
    ads->Show("video");  // offline
    online = true;
    ads->Show("video");
    ads->Show("rewardedVideo");  // another advert is on screen
    Run(0.05);
    // The first "failed video" is missing here because Loaded cleared the list. The refused
    // "rewardedVideo" comes after "start video" and leaves that advert on screen.
    EXPECT_EQ(heard, (std::vector<std::string>{"failed banner", "failed video", "start video",
                                               "failed rewardedVideo"}));
    EXPECT_TRUE(ads->showing());
}

TEST_F(AdvertNetwork, TheScriptLoadsAPlacementAtOnceAndEndsTheAdvertOnScreen) {
    ads->Initialize("game", false);
    EXPECT_FALSE(ads->EndAdvert(ShowResult::Finished)) << "nothing on screen";
    ads->LoadNow("rewardedVideo");
    EXPECT_TRUE(ads->IsReady("rewardedVideo"));
    ads->Show("rewardedVideo");
    EXPECT_TRUE(ads->EndAdvert(ShowResult::Skipped));
    Run(0.05);
    // There is no "ready video": the ordinary load needs 1 s and only 0.05 s have run.
    EXPECT_EQ(heard, (std::vector<std::string>{"ready rewardedVideo", "start rewardedVideo",
                                               "skipped rewardedVideo"}));
}

}  // namespace
