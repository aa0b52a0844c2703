// Two-finger zoom and pan on wide boards: which boards zoom, touches while pinching, the limits
// at both ends of the zoom, the glides after the fingers lift, the overlay, the win glide, and
// the desktop's wheel, whose notches out undo its notches in.
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/board/PinchZoom.h"
#include "tests/game/look/LookFixture.h"

using namespace engine;
using testlook::LookTest;

namespace {

class Zoom : public LookTest {
protected:
    // A board `width` squares wide and 12 high.
    CreateBoard& PlayWide(int width) {
        std::vector<std::string> rows(12, std::string(static_cast<size_t>(width), '.'));
        rows.front().back() = 'E';
        rows.back().front() = 'S';
        return Play(rows);
    }
    PinchZoom& Pinch() { return *Board().pinchZoom; }
    float Ortho() { return Camera::main()->orthographicSize; }
    Vector3 CamPos() { return Camera::main()->transform().position(); }
    // Fingers from (cx - from, cy) and (cx + from, cy) to (cx - to, cy) and (cx + to, cy).
    void Spread(float cx, float cy, float from, float to, int frames) {
        auto p = [](float x, float y) { return std::to_string(x) + "," + std::to_string(y); };
        Run("pinch " + p(cx - from, cy) + " " + p(cx + from, cy) + " " + p(cx - to, cy) + " " +
            p(cx + to, cy) + " " + std::to_string(frames));
    }
    // Both fingers move by (dx, dy) world units, a shoulder's width apart.
    void Slide(float cx, float cy, float dx, float dy, int frames) {
        auto p = [](float x, float y) { return std::to_string(x) + "," + std::to_string(y); };
        Run("pinch " + p(cx - 1, cy) + " " + p(cx + 1, cy) + " " + p(cx - 1 + dx, cy + dy) + " " +
            p(cx + 1 + dx, cy + dy) + " " + std::to_string(frames));
    }
};

TEST_F(Zoom, ABoardEightWideNeverZooms) {
    PlayWide(8);
    EXPECT_FALSE(Pinch().zoomEnabled);
    const float before = Ortho();
    Spread(3.5f, 5.5f, 1, 3, 20);
    Run("frames 30");
    EXPECT_EQ(Ortho(), before);
}

TEST_F(Zoom, ABoardNineWideZoomsInWithFingersApartAndIgnoresSquareTouchesMeanwhile) {
    CreateBoard& b = PlayWide(9);
    ASSERT_TRUE(Pinch().zoomEnabled);
    const float full = Ortho();
    EXPECT_FLOAT_EQ(Pinch().maxZoom, full);
    EXPECT_FLOAT_EQ(Pinch().minZoom, full / 2.5f);
    Drag("0,0 1,0 2,0");
    EXPECT_EQ(Ortho(), full) << "one finger draws; it never zooms";
    EXPECT_EQ(CamPos(), Pinch().camStart);
    // Both fingers land on squares next to the road's head: touches are off while pinching.
    Spread(2.5f, 0.0f, 0.5f, 2.0f, 10);
    EXPECT_LT(Ortho(), full);
    EXPECT_EQ(Road().size(), 3u) << "the pinch drew no road";
    EXPECT_FALSE(b.touchEnabled);
    Run("frames 1");
    EXPECT_TRUE(b.touchEnabled) << "all fingers up";
    // Fingers together zoom back out, never past the full view.
    Spread(4, 5.5f, 3, 0.2f, 30);
    Run("frames 60");
    EXPECT_EQ(Ortho(), full);
}

TEST_F(Zoom, AtTheFullViewTheCameraCannotMove) {
    PlayWide(9);
    const PinchZoom::Limits lim = Pinch().LimitsAt(Pinch().maxZoom);
    EXPECT_NEAR(lim.minX, Pinch().camStart.x, 1e-4);
    EXPECT_NEAR(lim.maxX, Pinch().camStart.x, 1e-4);
    EXPECT_NEAR(lim.minY, Pinch().camStart.y, 1e-4);
    EXPECT_NEAR(lim.maxY, Pinch().camStart.y, 1e-4);
    Slide(4, 5.5f, -3, 2, 20);
    Run("frames 60");
    EXPECT_NEAR(CamPos().x, Pinch().camStart.x, 1e-4);
    EXPECT_NEAR(CamPos().y, Pinch().camStart.y, 1e-4);
}

TEST_F(Zoom, FullyZoomedInThePinchStopsPullingButPanningStillWorks) {
    PlayWide(9);
    GameObject* overlay = GameObject::Create("Overlay");
    Pinch().canvas = overlay;
    Spread(4, 5.5f, 1, 3, 30);
    Run("frames 30");
    ASSERT_FLOAT_EQ(Ortho(), Pinch().minZoom);
    EXPECT_FLOAT_EQ(overlay->transform().localScale.x, 2.5f) << "the overlay grows with the zoom";
    // Further apart around a point off to the side: no zoom left, and no pull towards it.
    const Vector3 before = CamPos();
    Spread(5.5f, 7, 0.5f, 1.5f, 20);
    Run("frames 30");
    EXPECT_FLOAT_EQ(Ortho(), Pinch().minZoom);
    EXPECT_NEAR(CamPos().x, before.x, 1e-3);
    EXPECT_NEAR(CamPos().y, before.y, 1e-3);
    // Both fingers to the left: the board follows them, so the camera moves right.
    Slide(4.5f, 5.5f, -1, 0, 20);
    EXPECT_NEAR(CamPos().x, before.x + 1, 0.05);
    Run("frames 60");
    EXPECT_GT(CamPos().x, before.x + 1) << "the pan glides on after the fingers lift";
    // As far as it goes: the camera stops at the edge allowed at this zoom.
    Slide(4.5f, 5.5f, -8, -8, 20);
    Run("frames 60");
    const PinchZoom::Limits lim = Pinch().LimitsAt(Pinch().minZoom);
    EXPECT_NEAR(CamPos().x, lim.maxX, 1e-4);
    EXPECT_NEAR(CamPos().y, lim.maxY, 1e-4);
    EXPECT_NEAR(lim.maxX, 1 + 8.5f - 11 * 0.5f / 2.5f, 1e-4);
}

TEST_F(Zoom, LiftingTheFingersLetsTheZoomGlideOn) {
    PlayWide(9);
    Spread(4, 5.5f, 1, 1.5f, 5);
    const float atLift = Ortho();
    Run("frames 30");
    EXPECT_LT(Ortho(), atLift - 0.2f);
    EXPECT_EQ(Pinch().easeZoomDifference, 0.0f) << "the glide has died away";
}

TEST_F(Zoom, AWinGlidesBackToTheFullViewAndEndsTheZoom) {
    PlayWide(9);
    Spread(4, 5.5f, 1, 3, 30);
    Slide(4, 5.5f, 2, 1, 10);
    Run("frames 60");
    const float zoomed = Ortho();
    ASSERT_LT(zoomed, Pinch().maxZoom);
    ASSERT_NE(Camera::main()->transform().localPosition, Vector3::zero());
    Pinch().AfterWinCheckZoom();
    EXPECT_FALSE(Pinch().zoomEnabled);
    Run("step 0.75");
    EXPECT_GT(Ortho(), zoomed);
    EXPECT_LT(Ortho(), Pinch().maxZoom);
    Run("step 0.8");
    EXPECT_EQ(Ortho(), Pinch().maxZoom);
    EXPECT_EQ(Camera::main()->transform().localPosition, Vector3::zero());
    const float full = Ortho();
    Spread(4, 5.5f, 1, 3, 30);
    EXPECT_EQ(Ortho(), full) << "no zoom for the rest of the board";
}

TEST_F(Zoom, AWinAtTheFullViewStartsNoGlide) {
    PlayWide(9);
    Pinch().AfterWinCheckZoom();
    EXPECT_FALSE(Pinch().zoomEnabled);
    EXPECT_FALSE(Pinch().IsRoutineRunning("WinZoomOut"));
}

TEST_F(Zoom, PinchCommandRefusesBadArguments) {
    PlayWide(9);
    for (const char* line : {"pinch 1,1 2,2 3,3 4,4", "pinch 1,1 2,2 3,3 4,4 0",
                             "pinch 1,1 2,2 3,3 4;4 5", "pinch 1,1 2,2 3,3 4,4 x"})
        EXPECT_EQ(driver->RunLine(line, 1), DriverResult::BadCommand) << line;
}

// The desktop's wheel: each notch is a scroll and, queued at once, a whole pinch around the
// pointer whose fingers' gap changes by the same amount in and out (the window's pointer
// mapping; its own tests check the gaps).
class WheelZoom : public Zoom {
protected:
    void Notch(Vector2 worldPoint, int direction) {
        InputSystem& input = Engine::Get().input();
        const Vector2 c = driver->WorldToScreen(worldPoint);
        const float from = direction > 0 ? 80.0f : 140.0f, to = direction > 0 ? 140.0f : 80.0f;
        input.Scroll(static_cast<float>(direction));
        input.PointerDown(0, c + Vector2{from, 0});
        input.PointerDown(1, c - Vector2{from, 0});
        input.PointerMove(0, c + Vector2{to, 0});
        input.PointerMove(1, c - Vector2{to, 0});
        input.PointerUp(0, c + Vector2{to, 0});
        input.PointerUp(1, c - Vector2{to, 0});
    }
    void PlayLargest() {
        std::vector<std::string> rows(20, std::string(14, '.'));
        rows.front().back() = 'E';
        rows.back().front() = 'S';
        Play(rows);
    }
};

// Two notches (short of the closest view) or eight (past it) in, as many out, quickly or
// slowly and at either pace each way, bring the 14 x 20 board's full view back. Before, notches
// out were smaller than notches in, and a notch's glide was cut short by the next notch only
// when they came quickly.
TEST_F(WheelZoom, AsManyNotchesOutAsInBringTheFullViewBack) {
    PlayLargest();
    const float full = Ortho();
    const Vector3 start = CamPos();
    struct Pace {
        int in, out;  // frames from one notch to the next
    };
    for (int notches : {2, 8}) {
        for (Pace pace : std::vector<Pace>{{3, 3}, {30, 30}, {30, 1}, {1, 30}, {1, 1}}) {
            const std::string what = std::to_string(notches) + " notches, every " +
                                     std::to_string(pace.in) + " / " + std::to_string(pace.out);
            for (int i = 0; i < notches; ++i) {
                Notch({3, 14}, +1);
                Run("frames " + std::to_string(pace.in));
            }
            Run("frames 60");
            ASSERT_LT(Ortho(), full * (notches == 8 ? 0.5f : 0.95f)) << what;
            for (int i = 0; i < notches; ++i) {
                Notch({3, 14}, -1);
                Run("frames " + std::to_string(pace.out));
            }
            Run("frames 90");
            EXPECT_NEAR(Ortho(), full, 1e-4) << what;
            EXPECT_NEAR(CamPos().x, start.x, 1e-3) << what;
            EXPECT_NEAR(CamPos().y, start.y, 1e-3) << what;
        }
    }
}

// Short of either end, a notch out undoes a notch in exactly, and a notch leaves no glide.
TEST_F(WheelZoom, ANotchOutUndoesANotchInAndNeitherGlides) {
    PlayLargest();
    const float full = Ortho();
    Notch({6.5f, 9.5f}, +1);
    Run("frames 3");
    const float in = Ortho();
    ASSERT_LT(in, full);
    Run("frames 60");
    EXPECT_EQ(Ortho(), in) << "no glide after a notch";
    Notch({6.5f, 9.5f}, +1);
    Run("frames 3");
    const float twice = Ortho();
    EXPECT_NEAR(in - twice, full - in, 1e-4) << "every notch the same step";
    Notch({6.5f, 9.5f}, -1);
    Run("frames 3");
    EXPECT_NEAR(Ortho(), in, 1e-4);
}

}  // namespace
