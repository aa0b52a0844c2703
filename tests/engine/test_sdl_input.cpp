// Tests of desktop pointers as touches: mouse, high-density mapping, wheel and Ctrl-drag pinches,
// touch-screen fingers, and the frame-time clamp.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/sdl/PointerMapper.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace engine::sdl {
namespace {

// Builds SDL events by hand and feeds them to a PointerMapper, which turns them into touches and
// mouse state in an InputSystem. A test hands over one or more events and then calls Frame(),
// which starts the next input frame and copies out its touches, so phases are checked frame by
// frame. The fixture's tests share one mapper and one input system per test, and its Ctrl state is
// a plain flag, so no window or real device is needed.
SDL_Event MouseButtonEvent(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// Coordinates are window points from the top left, as SDL reports them; the mapper scales and
// flips them.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
SDL_Event Wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole-number field loses fractions: half a notch becomes 0 here and survives only in
    // preciseY. The half-notch case below therefore passes only if the mapper reads preciseY.
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 540 x 960 window on a display with two pixels per point.
class Pointers : public ::testing::Test {
protected:
    void SetUp() override {
        mapper_.SetMapping({540, 960, 1080, 1920});
        // The lambda reads the flag when called, so a test can press or release Ctrl between
        // events.
        mapper_.ctrlHeld = [this] { return ctrl_; };
    }
    // Events handled since the last call show up in this frame. The touches are returned by value,
    // so an earlier frame's list can still be compared after a later one has begun.
    std::vector<Touch> Frame() {
        input_.BeginFrame();
        std::vector<Touch> out;
        for (int i = 0; i < input_.touchCount(); ++i) out.push_back(input_.GetTouch(i));
        return out;
    }
    // Needs at least two touches, since it indexes without checking; assert the size first where
    // that is in doubt.
    static float Gap(const std::vector<Touch>& t) {
        return (t[0].position - t[1].position).Magnitude();
    }

    InputSystem input_;
    // Must stay declared after input_, because members are built in declaration order and this one
    // is given input_.
    PointerMapper mapper_{input_};
    bool ctrl_ = false;
};

TEST(ScreenMappingTest, WindowPointsBecomeDrawablePixelsFromTheBottomLeft) {
    ScreenMapping hiDpi{540, 960, 1080, 1920};
    // Two pixels per point with y flipped: x is 10 * 2 = 20 and y is 1920 - 20 * 2 = 1880.
    EXPECT_EQ(hiDpi.WindowToScreen(10, 20), (Vector2{20, 1880}));
    EXPECT_EQ(hiDpi.WindowToScreen(0, 960), (Vector2{0, 0}));
    // The fraction 0.25 down from the top leaves 0.75 * 1920 = 1440 up from the bottom.
    EXPECT_EQ(hiDpi.NormalisedToScreen(0.5f, 0.25f), (Vector2{540, 1440}));
    ScreenMapping plain{540, 960, 540, 960};
    EXPECT_EQ(plain.WindowToScreen(540, 0), (Vector2{540, 960}));
}

TEST_F(Pointers, TheLeftButtonIsTouchZeroThroughItsPhases) {
    mapper_.Handle(MouseButtonEvent(true, SDL_BUTTON_LEFT, 100, 100));
    auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].position, (Vector2{200, 1720}));
    EXPECT_TRUE(input_.GetMouseButtonDown(0));

    mapper_.Handle(MouseMotion(110, 100));
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    // Ten points to the right are 20 pixels: deltas are in drawable pixels too.
    EXPECT_EQ(t[0].deltaPosition, (Vector2{20, 0}));

    mapper_.Handle(MouseButtonEvent(false, SDL_BUTTON_LEFT, 110, 100));
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input_.GetMouseButtonUp(0));
    // An ended touch is reported for one frame and is then gone.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(Pointers, MotionWithoutAPressMovesOnlyTheMouse) {
    mapper_.Handle(MouseMotion(270, 480));
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(input_.mousePosition(), (Vector2{540, 960}));
}

TEST_F(Pointers, TheRightButtonIsTheSecondaryButtonAndNoTouch) {
    mapper_.Handle(MouseButtonEvent(true, SDL_BUTTON_RIGHT, 50, 50));
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(input_.GetMouseButtonDown(1));
    EXPECT_FALSE(input_.GetMouseButton(0));
}

// A notch down undoes a notch up: the fingers' gap changes by the same amount either way, for
// one notch or several at once.
TEST_F(Pointers, AWheelNotchDownChangesTheGapAsMuchAsANotchUp) {
    // The wheel event carries no position here, so the pinch is centred on the last motion.
    mapper_.Handle(MouseMotion(200, 300));
    auto change = [&](float notches) {
        mapper_.Handle(Wheel(notches));
        // One wheel event plays out over frames: Began, Moved, Ended, then none. Draining the last
        // two lets the next call start a new pinch instead of meeting this one's fingers.
        const float began = Gap(Frame());
        const float moved = Gap(Frame());
        Frame();
        Frame();  // the fingers lifted
        return moved - began;
    };
    for (float notches : {1.0f, 2.0f, 0.5f}) {
        const float up = change(notches), down = change(-notches);
        EXPECT_GT(up, 0) << notches;
        EXPECT_FLOAT_EQ(down, -up) << notches;
        // For 2 notches this sends 4, so the change in the gap must not be capped below that.
        EXPECT_FLOAT_EQ(change(2 * notches), 2 * up) << "in proportion to the notches";
    }
}

TEST_F(Pointers, TheWheelPinchesAroundThePointerOutwardsForUpAndInwardsForDown) {
    for (float notches : {1.0f, -1.0f}) {
        mapper_.Handle(MouseMotion(200, 300));
        mapper_.Handle(Wheel(notches));
        EXPECT_EQ(input_.mouseScrollDelta(), 0);  // the scroll arrives with the next frame
        auto began = Frame();
        EXPECT_EQ(input_.mouseScrollDelta(), notches);
        ASSERT_EQ(began.size(), 2u);
        EXPECT_EQ(began[0].phase, TouchPhase::Began);
        EXPECT_EQ(began[1].phase, TouchPhase::Began);
        const Vector2 centre = mapper_.mapping().WindowToScreen(200, 300);
        EXPECT_EQ((began[0].position + began[1].position) * 0.5f, centre);
        auto moved = Frame();
        ASSERT_EQ(moved.size(), 2u);
        EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
        if (notches > 0)
            EXPECT_GT(Gap(moved), Gap(began));
        else
            EXPECT_LT(Gap(moved), Gap(began));
        auto ended = Frame();
        ASSERT_EQ(ended.size(), 2u);
        EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
        EXPECT_EQ(ended[1].phase, TouchPhase::Ended);
        EXPECT_TRUE(Frame().empty());
    }
}

// Touch 0 is already taken by the drag, so no pinch fingers are added, yet the scroll amount still
// comes through.
TEST_F(Pointers, TheWheelOnlyScrollsWhileTheButtonHoldsTouchZero) {
    mapper_.Handle(MouseButtonEvent(true, SDL_BUTTON_LEFT, 100, 100));
    mapper_.Handle(Wheel(2));
    auto t = Frame();
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(input_.mouseScrollDelta(), 2);
}

TEST_F(Pointers, ACtrlDragIsATwoFingerPinchAboutWhereItBegan) {
    ctrl_ = true;
    mapper_.Handle(MouseButtonEvent(true, SDL_BUTTON_LEFT, 200, 400));
    auto began = Frame();
    ASSERT_EQ(began.size(), 2u);
    const Vector2 centre = mapper_.mapping().WindowToScreen(200, 400);
    EXPECT_EQ((began[0].position + began[1].position) * 0.5f, centre);
    EXPECT_FALSE(input_.GetMouseButton(0));  // a pinch is no click

    ctrl_ = false;  // letting go of Ctrl mid-drag keeps the pinch until the button is released
    // Moving right by 40 points, or 80 pixels, spreads the fingers while their midpoint stays
    // where the press was.
    mapper_.Handle(MouseMotion(240, 400));
    auto apart = Frame();
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_GT(Gap(apart), Gap(began));
    EXPECT_EQ((apart[0].position + apart[1].position) * 0.5f, centre);

    mapper_.Handle(MouseMotion(100, 400));  // far past the centre: the fingers never cross
    auto together = Frame();
    // The small allowance absorbs float rounding in the positions.
    EXPECT_GE(Gap(together), PointerMapper::kMinFingerGap - 0.01f);

    mapper_.Handle(MouseButtonEvent(false, SDL_BUTTON_LEFT, 100, 400));
    auto ended = Frame();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    EXPECT_EQ(ended[1].phase, TouchPhase::Ended);
    EXPECT_FALSE(mapper_.pinching());
}

TEST_F(Pointers, TouchScreenFingersTakeFreeSlotsAndTheirMouseEchoesAreIgnored) {
    mapper_.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    // SDL's mouse copy of finger 77, marked by its id: 0.25 * 540 = 135 and 0.5 * 960 = 480. Were
    // it handled, it would press the left button.
    mapper_.Handle(MouseButtonEvent(true, SDL_BUTTON_LEFT, 135, 480, SDL_TOUCH_MOUSEID));
    mapper_.Handle(Finger(SDL_FINGERDOWN, 78, 0.75f, 0.5f));
    mapper_.Handle(Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f));  // a third finger is not followed
    auto t = Frame();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].position, (Vector2{270, 960}));
    EXPECT_EQ(t[1].position, (Vector2{810, 960}));
    EXPECT_FALSE(input_.GetMouseButton(0));

    mapper_.Handle(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    // Finger 77's end and this press reach the mapper before the same frame. Slot 0 reports Ended
    // first and holds the new finger's Began back to the next frame, so neither phase is lost;
    // finger 78 keeps slot 1 throughout.
    mapper_.Handle(Finger(SDL_FINGERDOWN, 80, 0.1f, 0.1f));  // takes slot 0 once it is free
    t = Frame();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    t = Frame();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].position, (Vector2{108, 1728}));
}

TEST_F(Pointers, LosingFocusCancelsTheDragInProgress) {
    mapper_.Handle(MouseButtonEvent(true, SDL_BUTTON_LEFT, 100, 100));
    Frame();
    mapper_.CancelAll();
    auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    // Canceled rather than Ended, so a drag cut short can be told from a finished one.
    EXPECT_EQ(t[0].phase, TouchPhase::Canceled);
    EXPECT_FALSE(mapper_.mouseTouching());
    // The release that follows elsewhere no longer ends anything.
    mapper_.Handle(MouseButtonEvent(false, SDL_BUTTON_LEFT, 100, 100));
    EXPECT_TRUE(Frame().empty());
}

TEST(FrameTime, RealFrameTimesAreClampedAgainstStallsAndClocksThatGoBack) {
    EXPECT_DOUBLE_EQ(ClampFrameTime(1.0 / 60), 1.0 / 60);
    EXPECT_DOUBLE_EQ(ClampFrameTime(3.0), kMaxFrameTime);
    EXPECT_DOUBLE_EQ(ClampFrameTime(0), kMinFrameTime);
    EXPECT_DOUBLE_EQ(ClampFrameTime(-0.5), kMinFrameTime);
    // NaN compares false with everything, so the order of comparisons in a clamp decides where it
    // lands; it must come out as the minimum.
    EXPECT_DOUBLE_EQ(ClampFrameTime(std::nan("")), kMinFrameTime);
}

}  // namespace
}  // namespace engine::sdl
