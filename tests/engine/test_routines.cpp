// Timed routines: waits, nesting, names, and stopping with the owner.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Checks how routines advance as the engine runs frames of 1/60 s. Waiter supplies small routines
// that record frame numbers or bump a step counter. StartCoroutine runs a routine at once up to
// its first wait, and RunFrame then resumes it when that wait is over. The tests read the counters
// between frames, so the expected values include the step made at the start.
struct Waiter : Behaviour {
    long long resumedFrame = -1;
    long long startedFrame = -1;
    int steps = 0;
    Routine WaitOneSecond() {
        startedFrame = Time::frameCount();
        co_await WaitForSeconds(1.0f);
        resumedFrame = Time::frameCount();
    }
    Routine Inner() {
        ++steps;
        co_await NextFrame{};
        ++steps;
    }
    Routine Outer() {
        co_await Inner();
        ++steps;  // continues in the same frame the inner one finished
        co_await WaitUntil([this] { return steps >= 100; });
        steps = -1;
    }
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    Engine engine;
};

TEST_F(RoutineTest, OneSecondAtSixtyFramesResumesSixtyFramesLater) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    Frames(3);
    w->StartCoroutine(w->WaitOneSecond());
    // The body has already run to its first wait here, so it saw frame 3, and one second at 60
    // frames a second ends at 3 + 60 = 63.
    EXPECT_EQ(w->startedFrame, 3);
    Frames(59);
    EXPECT_EQ(w->resumedFrame, -1);
    Frames(1);
    EXPECT_EQ(w->resumedFrame, 63);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItFirst) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Outer());
    EXPECT_EQ(w->steps, 1) << "the inner routine ran up to its first wait at once";
    Frames(1);
    // One frame finishes Inner (2) and goes straight on in Outer (3), which then waits for steps
    // to reach 100.
    EXPECT_EQ(w->steps, 3);
    w->steps = 100;
    Frames(1);
    EXPECT_EQ(w->steps, -1);
    EXPECT_EQ(w->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, NamedRoutinesStopAndOwnerDeactivationStopsAll) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine("loop", w->Forever());
    EXPECT_TRUE(w->IsRoutineRunning("loop"));
    Frames(2);
    // One step at the start and one in each of two frames.
    EXPECT_EQ(w->steps, 3);
    w->StopCoroutine("loop");
    Frames(2);
    EXPECT_EQ(w->steps, 3);
    w->StartCoroutine(w->Forever());
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    Frames(2);
    // The new loop made one step at its start (3 + 1); reactivating the owner does not bring it
    // back.
    EXPECT_EQ(w->steps, 4) << "deactivating the owner stopped the routine";
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Forever());
    Destroy(w->gameObject());
    Frames(3);  // must not touch the freed routine frame (the sanitizers would tell)
    EXPECT_EQ(engine.activeScene().rootObjects().size(), 0u);
}

TEST_F(RoutineTest, FixedUpdateWaitsResumeInFixedSteps) {
    struct FixedWaiter : Behaviour {
        int resumed = 0;
        Routine Run() {
            for (;;) {
                co_await WaitForFixedUpdate{};
                ++resumed;
            }
        }
    };
    auto* f = GameObject::Create("f")->AddComponent<FixedWaiter>();
    f->StartCoroutine(f->Run());
    // 0.05 s holds two whole steps and leaves 0.01 s over, too little for a third.
    engine.RunFrame(0.05);  // two fixed steps of 0.02
    EXPECT_EQ(f->resumed, 2);
}

}  // namespace
