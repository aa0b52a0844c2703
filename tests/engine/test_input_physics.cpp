// Touch phases, the camera's conversions and casts against boxes on layers.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Drives an engine frame by frame and checks what game code would see of touches, keys, cameras,
// ray casts and triggers. The fixture gives each test its own Engine. Input events go in through
// engine.input() and are read back through the static Input functions after a Frame, while the
// camera and ray cast tests query their objects directly without running one.
class InputTest : public ::testing::Test {
protected:
    Engine engine;
    void Frame() { engine.RunFrame(1.0 / 60); }
};

TEST_F(InputTest, TouchPhasesChangeOncePerFrame) {
    auto& in = engine.input();
    // The whole gesture arrives before the first frame, yet each phase must get a frame of its
    // own: Began, Moved, then Ended.
    in.PointerDown(0, {10, 10});
    in.PointerMove(0, {20, 10});
    in.PointerMove(0, {30, 10});
    in.PointerUp(0, {30, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{30, 10})) << "moves coalesce";
    // Measured from the position at Began, so both moves count: 30 - 10 = 20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 0}));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    in.PointerDown(0, {1, 1});
    Frame();
    // The first frame reports Began; only a second one without movement can report Stationary.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, TypedTextAndEditingKeysAreSeenByOneFrame) {
    auto& in = engine.input();
    in.TypeText("ro");
    // The accented letter takes more than one byte in UTF-8, so joining the pieces must keep it
    // whole.
    in.TypeText("sé");
    in.KeyDown(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(Input::inputString(), "rosé") << "what came between two frames arrives together";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    // A frame without new events has to clear both the text and the key.
    Frame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
}

TEST_F(InputTest, CameraConvertsBothWays) {
    GameObject* camObj = GameObject::Create("cam");
    camObj->tag = "MainCamera";
    camObj->transform().localPosition = {2, 3, -10};
    Camera* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 6;
    ASSERT_EQ(Camera::main(), cam);
    // 1080 / 1920 = 0.5625; the screen points below rely on that screen size.
    EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6);
    Vector3 centre = cam->ScreenToWorldPoint({540, 960, 0});
    EXPECT_NEAR(centre.x, 2, 1e-5);
    EXPECT_NEAR(centre.y, 3, 1e-5);
    // orthographicSize is half the visible height, so the top edge is 3 + 6 = 9 and the right edge
    // 2 + 6 * 0.5625 = 5.375.
    Vector3 top = cam->ScreenToWorldPoint({1080, 1920, 0});
    EXPECT_NEAR(top.y, 9, 1e-4);
    EXPECT_NEAR(top.x, 2 + 6 * 0.5625f, 1e-4);
    Vector3 back = cam->WorldToScreenPoint({4.5f, 1.25f, 0});
    Vector3 again = cam->ScreenToWorldPoint({back.x, back.y, 0});
    EXPECT_NEAR(again.x, 4.5f, 1e-4);
    EXPECT_NEAR(again.y, 1.25f, 1e-4);
}

TEST_F(InputTest, RayCastHitsTheBoxUnderTheScreenPointOnlyOnTheAskedLayer) {
    GameObject* camObj = GameObject::Create("cam");
    camObj->tag = "MainCamera";
    camObj->transform().localPosition = {0, 0, -10};
    Camera* cam = camObj->AddComponent<Camera>();
    int squareLayer = LayerMask::NameToLayer("Square");
    auto makeBox = [&](const char* name, Vector3 at, int layer) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = at;
        o->layer = layer;
        o->AddComponent<BoxCollider2D>();
        return o;
    };
    GameObject* onLayer = makeBox("a", {0, 0, 0}, squareLayer);
    makeBox("b", {2, 0, 0}, 0);
    int mask = 1 << squareLayer;
    // Off the box's centre on both axes, so the hit depends on its extent and not just its
    // position.
    Vector2 screenA = cam->WorldToScreenPoint({0.3f, -0.2f, 0}).xy();
    Vector2 screenB = cam->WorldToScreenPoint({2, 0, 0}).xy();
    RaycastHit2D hit = Physics2D::RaycastFromScreen(*cam, screenA, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), onLayer);
    EXPECT_FALSE(Physics2D::RaycastFromScreen(*cam, screenB, mask)) << "b is on another layer";
    // The same point hits once all layers are allowed, so only the mask kept b out above.
    EXPECT_TRUE(Physics2D::RaycastFromScreen(*cam, screenB, LayerMask::kAllLayers));
    // Same point and mask as the earlier hit; only the scale has changed.
    onLayer->transform().localScale = Vector3::zero();
    EXPECT_FALSE(Physics2D::RaycastFromScreen(*cam, screenA, mask)) << "a zero-size box is not hit";
}

TEST_F(InputTest, TriggerEnterReachesBothObjectsOnce) {
    struct Counter : Behaviour {
        int enters = 0;
        void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    };
    GameObject* a = GameObject::Create("a");
    // Only a is a trigger, yet both objects must be told.
    a->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* ca = a->AddComponent<Counter>();
    GameObject* b = GameObject::Create("b");
    b->transform().localPosition = {5, 0, 0};
    b->AddComponent<BoxCollider2D>();
    auto* cb = b->AddComponent<Counter>();
    engine.RunFrame(0.02);
    EXPECT_EQ(ca->enters, 0);
    b->transform().localPosition = {0.5f, 0, 0};
    engine.RunFrame(0.02);
    // The overlap lasts through a second frame, which must not count as another enter.
    engine.RunFrame(0.02);
    EXPECT_EQ(ca->enters, 1);
    EXPECT_EQ(cb->enters, 1);
}

}  // namespace
