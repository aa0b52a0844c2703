// Tests of the play timer: the stored base, the count of this run, cloud time, the reset, and
// saving at focus loss, pause and quit.
#include <gtest/gtest.h>

#include "game/profile/PlayTimerMechanics.h"
#include "tests/game/profile/ProfileFixture.h"

namespace {

using namespace profiletest;
using engine::PlayerPrefs;

class PlayTimer : public ProfileTest {
protected:
    PlayTimerMechanics& NewTimer() {
        // The component is added but not started yet; that happens with the first frame, so tests
        // run frames before they read the count.
        engine::GameObject* o = engine::GameObject::Create("PlayTimerMechanics");
        return *o->AddComponent<PlayTimerMechanics>();
    }
    // Game time passes in half-second frames, which add up exactly.
    void Seconds(int seconds) {
        // One half has an exact binary form, so no rounding gathers: Seconds(10) runs 20 frames
        // that sum to exactly 10.
        for (int i = 0; i < 2 * seconds; ++i) engine->RunFrame(0.5);
    }
    // What the preferences file on the disk holds, as the next run would read it.
    float StoredOnDisk() {
        // Opens a separate store on the file, so a value that was set in memory but not saved does
        // not show. The default of -1 tells a missing key from a stored zero.
        return engine::PrefsStore(dir / "config" / "prefs.json").GetFloat("timePlayed", -1);
    }
};

TEST_F(PlayTimer, FirstRunCountsFromZero) {
    PlayTimerMechanics& timer = NewTimer();
    Seconds(10);
    EXPECT_FLOAT_EQ(timer.startTime, 0);
    EXPECT_FLOAT_EQ(timer.currentTimePlayed, 10);
    EXPECT_EQ(PlayTimerMechanics::instance, &timer);
    // The timer's object is created like any other, so finding it in the persistent scene shows
    // that the timer moved it there.
    EXPECT_EQ(timer.gameObject()->scene(), &engine->persistentScene());
}

TEST_F(PlayTimer, RunCountsOnTopOfTheStoredTotalAndIsStoredAtQuit) {
    PlayerPrefs::SetFloat("timePlayed", 3600);
    PlayTimerMechanics& timer = NewTimer();
    Seconds(100);
    EXPECT_FLOAT_EQ(timer.currentTimePlayed, 3700);
    engine->DeliverQuit();
    EXPECT_TRUE(Logged("Quit"));
    EXPECT_TRUE(Logged("TimePlayedSaved"));
    // The total is the stored base plus this run, 3600 + 100, and it has to be on the disk once
    // quit has been delivered.
    EXPECT_FLOAT_EQ(StoredOnDisk(), 3700);
}

TEST_F(PlayTimer, SavedWhenFocusIsLostAndWhenPausedButNotOnReturn) {
    struct Case {
        const char* what;
        void (*deliver)(engine::Engine&);
        const char* logged;  // nullptr: nothing is saved
    };
    // The cases run in order on one timer whose count goes on, so the totals are 105, 110, 115 and
    // 120. The first and third must reach the disk.
    const Case cases[] = {
        {"focus lost", [](engine::Engine& e) { e.DeliverFocus(false); }, "Lost Focus"},
        {"focus back", [](engine::Engine& e) { e.DeliverFocus(true); }, nullptr},
        {"paused", [](engine::Engine& e) { e.DeliverPause(true); }, "Pause"},
        {"resumed", [](engine::Engine& e) { e.DeliverPause(false); }, nullptr},
    };
    PlayerPrefs::SetFloat("timePlayed", 100);
    PlayTimerMechanics& timer = NewTimer();
    int seconds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seconds(5);
        seconds += 5;
        // Puts a marker of 1 in memory and on the disk. If the event saves, the total replaces it;
        // if not, the 1 is still there afterwards.
        PlayerPrefs::SetFloat("timePlayed", 1);
        PlayerPrefs::Save();
        // Clears the messages of earlier cases so that the count below belongs to this event.
        engine::Debug::ClearCaptured();
        c.deliver(*engine);
        EXPECT_EQ(CountLogged("TimePlayedSaved"), c.logged ? 1 : 0);
        EXPECT_FLOAT_EQ(StoredOnDisk(), c.logged ? 100 + seconds : 1);
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
        // The marker must not leak into the count: the base was taken at the start and is not read
        // again from the preferences.
        EXPECT_FLOAT_EQ(timer.currentTimePlayed, 100 + seconds);
    }
}

TEST_F(PlayTimer, CloudTimeBecomesTheNewBaseAtOnce) {
    PlayerPrefs::SetFloat("timePlayed", 200);
    PlayTimerMechanics& timer = NewTimer();
    Seconds(30);
    timer.UpdateTimer(5000);
    EXPECT_TRUE(Logged("Timer Updated 5000"));
    EXPECT_FLOAT_EQ(timer.startTime, 5000);
    // No frame runs between the update and this check. The new base replaces the old 200 while the
    // 30 seconds of this run stay on top: 5000 + 30.
    EXPECT_FLOAT_EQ(timer.currentTimePlayed, 5030);
    Seconds(10);
    EXPECT_FLOAT_EQ(timer.currentTimePlayed, 5040);
}

TEST_F(PlayTimer, ResetLeavesTheStoredTotalAndTheBaseAtZero) {
    PlayerPrefs::SetFloat("timePlayed", 3600);
    PlayTimerMechanics& timer = NewTimer();
    Seconds(20);
    timer.ResetTimePlayed();
    EXPECT_TRUE(Logged("ResetPlayTime"));
    EXPECT_FALSE(Logged("TimePlayedSaved")) << "the running total is not saved over the reset";
    // Frames after the reset must not bring the old base back or write a total over the stored
    // zero.
    Seconds(1);
    EXPECT_FLOAT_EQ(timer.startTime, 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("timePlayed", -1), 0);
    EXPECT_FLOAT_EQ(StoredOnDisk(), 0);

    Restart();
    PlayTimerMechanics& next = NewTimer();
    Seconds(3);
    // Had the stored 3600 survived the reset, this would read 3603.
    EXPECT_FLOAT_EQ(next.currentTimePlayed, 3) << "the next run counts from the reset";
}

TEST_F(PlayTimer, SecondTimerRemovesItselfAndNeverSaves) {
    PlayerPrefs::SetFloat("timePlayed", 50);
    PlayTimerMechanics& first = NewTimer();
    Seconds(10);
    PlayTimerMechanics& second = NewTimer();
    engine->DeliverFocus(false);  // before the copy is gone at the frame's end
    EXPECT_EQ(CountLogged("Lost Focus"), 1);
    EXPECT_EQ(CountLogged("TimePlayedSaved"), 1);
    // The total of the first timer, 50 + 10. The copy has counted nothing yet, so a save from it
    // could have replaced this value.
    EXPECT_FLOAT_EQ(StoredOnDisk(), 60);
    // Both timers still exist here; the frames run below let the copy go.
    EXPECT_NE(&second, &first);
    Seconds(1);
    EXPECT_EQ(PlayTimerMechanics::instance, &first);
    EXPECT_EQ(engine::FindObjectsOfType<PlayTimerMechanics>(true).size(), 1u);
}

TEST_F(PlayTimer, SaveBeforeTheFirstFrameKeepsTheStoredTotal) {
    PlayerPrefs::SetFloat("timePlayed", 3600);
    NewTimer();
    engine->DeliverPause(true);  // no frame has run: the timer has not started
    // The stored base has not been taken into the count yet, so saving a bare count here would
    // lose the 3600 seconds.
    EXPECT_FLOAT_EQ(StoredOnDisk(), 3600);
}

}  // namespace
