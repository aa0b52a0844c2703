// The advert service interface as the game uses it: the idle stand-in, the scripted service's
// readiness and results, and callbacks that arrive on the main thread a frame later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Achievements.h"
#include "engine/services/Adverts.h"

using namespace engine;

namespace {

class AdvertService : public ::testing::Test {
protected:
    Engine engine;
    std::vector<std::string> heard;

    // The service is installed globally, so it is cleared here to keep one test's choice from
    // reaching the next.
    void TearDown() override { Adverts::Use(nullptr); }
    // Callbacks are queued and delivered by a frame, so a test sees nothing in `heard` until it
    // calls this.
    void Frame() { engine.RunFrame(1.0 / 60); }
    // Builds a listener that writes each event to `heard` as "who event placement", for example "a
    // ready video". The lambdas copy `who` because they outlive this call, and they hold `this`,
    // so they must not be called after the fixture is gone.
    AdvertListener Listener(const std::string& who) {
        AdvertListener l;
        l.onReady = [this, who](const std::string& p) { heard.push_back(who + " ready " + p); };
        l.onStart = [this, who](const std::string& p) { heard.push_back(who + " start " + p); };
        l.onFinish = [this, who](const std::string& p, ShowResult r) {
            heard.push_back(who + " " + ShowResultName(r) + " " + p);
        };
        return l;
    }
};

TEST_F(AdvertService, WithoutAServiceNothingIsReadyAndAShowFails) {
    Adverts::AddListener(Listener("a"));
    Adverts::Initialize("game", false);
    EXPECT_FALSE(Adverts::IsReady("rewardedVideo"));
    Adverts::Show("rewardedVideo");
    EXPECT_TRUE(heard.empty()) << "results come later, on the main thread";
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"a failed rewardedVideo"}));
}

TEST_F(AdvertService, AScriptedPlacementIsReadyOnceAndItsAdvertEndsAsTheScriptSays) {
    ScriptedAdverts ads;
    Adverts::Use(&ads);
    Adverts::AddListener(Listener("a"));
    // Readiness set before initialisation is remembered: IsReady answers false until Initialize,
    // then true without a second MakeReady.
    ads.MakeReady("rewardedVideo");
    EXPECT_FALSE(Adverts::IsReady("rewardedVideo")) << "not before the service is initialised";
    Adverts::Initialize("game-7", true);
    EXPECT_EQ(ads.gameId(), "game-7");
    EXPECT_TRUE(ads.testMode());
    EXPECT_TRUE(Adverts::IsReady("rewardedVideo"));
    EXPECT_FALSE(Adverts::IsReady("video"));
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"a ready rewardedVideo"}));

    heard.clear();
    Adverts::Show("rewardedVideo");
    EXPECT_FALSE(Adverts::IsReady("rewardedVideo")) << "showing uses the advert up";
    EXPECT_EQ(ads.showing(), std::optional<std::string>("rewardedVideo"));
    Adverts::Show("rewardedVideo");  // nothing ready, one showing: fails
    // The advert still showing is the first one. The failed second Show did not replace it, so
    // there is exactly one to finish.
    EXPECT_TRUE(ads.Finish(ShowResult::Skipped));
    EXPECT_FALSE(ads.Finish(ShowResult::Finished)) << "no advert is showing any more";
    Frame();
    // All three events arrive in the same frame, in the order they were caused: the second Show
    // failed before the script finished the first advert, so "failed" comes ahead of "skipped".
    EXPECT_EQ(heard, (std::vector<std::string>{"a start rewardedVideo", "a failed rewardedVideo",
                                               "a skipped rewardedVideo"}));
    // The refused Show is not counted.
    EXPECT_EQ(ads.showCount(), 1);
}

TEST_F(AdvertService, ListenersMayLeaveDuringACallbackAndLeftListenersHearNothing) {
    ScriptedAdverts ads;
    Adverts::Use(&ads);
    Adverts::Initialize("game", false);
    int selfId = 0;
    AdvertListener once;
    // `selfId` is captured by reference because the id is not known until AddListener returns. It
    // is still 0 when the lambda is made and holds the real id by the time a frame calls it.
    once.onReady = [&](const std::string&) {
        heard.push_back("once");
        Adverts::RemoveListener(selfId);
    };
    selfId = Adverts::AddListener(once);
    const int gone = Adverts::AddListener(Listener("gone"));
    Adverts::AddListener(Listener("stays"));
    Adverts::RemoveListener(gone);
    // Two events are queued before the frame. "once" removes itself while handling the first and
    // must miss the second, "stays" hears both, and "gone" hears neither.
    ads.MakeReady("video");
    ads.MakeReady("video");
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "stays ready video", "stays ready video"}));
    EXPECT_EQ(ads.listenerCount(), 1);
}

TEST_F(AdvertService, AResetServiceForgetsItsListenersAndWhatWasOnItsWay) {
    ScriptedAdverts ads;
    Adverts::Use(&ads);
    Adverts::Initialize("game", false);
    Adverts::AddListener(Listener("a"));
    ads.MakeReady("video");
    // The reset falls between queueing the ready event and the frame that would deliver it, so the
    // event has to be dropped along with the listener.
    ads.Reset();
    Frame();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_FALSE(ads.IsReady("video"));
    EXPECT_EQ(ads.listenerCount(), 0);
}

TEST(AchievementService, UnlocksReachTheInstalledServiceAndAreOnlyLoggedWithout) {
    Achievements::Unlock("Flower3Completed");  // no service: nothing to reach, nothing breaks
    {
        // The inner scope ends the recorder's life before the last check, which looks at what its
        // destruction leaves installed.
        RecordingAchievements recorder;
        Achievements::Use(&recorder);
        Achievements::Unlock("Flower1Completed");
        EXPECT_EQ(recorder.unlocked, (std::vector<std::string>{"Flower1Completed"}));
    }
    EXPECT_EQ(Achievements::Current(), nullptr) << "a service gone uninstalls itself";
}

}  // namespace
