// Scroll views: linked scrollbars, edges (clamped and elastic), inertia and the mouse wheel.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// A vertical list whose view spans y = 400 to 1400 (1000 tall) and whose 4000-tall content
// hangs from the view's top; the screen is the reference size.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At the reference size the canvas scale is 1 with no margins, so the pointer positions in
        // these tests can be read as canvas coordinates.
        engine.SetScreenSize(1080, 1920);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();

        GameObject* view = GameObject::Create("list", &canvas->transform());
        RectTransform* viewRect = RectTransform::Of(*view);
        // With anchors and pivot at the bottom left, the anchored position below is the view's own
        // bottom-left corner.
        viewRect->SetAnchors({0, 0}, {0, 0});
        viewRect->SetPivot({0, 0});
        viewRect->SetSizeDelta({1080, 1000});
        viewRect->SetAnchoredPosition({0, 400});
        view->AddComponent<UIImage>();
        list = view->AddComponent<ScrollRect>();
        list->horizontal = false;

        content = RectTransform::Of(*GameObject::Create("content", &view->transform()));
        // Stretched across the view's width and pinned to its top edge. The pivot at the top makes
        // the height extend downwards, so the content starts out spanning y = -2600 to 1400.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 4000});
        content->SetAnchoredPosition({0, 0});
        list->content = content;
    }
    // Reads 1400 with the list at its start and grows as the list is scrolled towards its end, up
    // to 1400 + 3000 = 4400.
    float Top() const { return content->WorldRect().yMax(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    // Press, moves and release each get a frame of their own, so the list sees a steady movement
    // rather than one jump. Drag(600, 1200, 6) moves to 700, 800 and so on up to 1200. The release
    // adds no movement, but its frame has already run when this returns.
    void Drag(float fromY, float toY, int steps) {
        engine.input().PointerDown(0, {540, fromY});
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine.input().PointerMove(0, {540, fromY + (toY - fromY) * i / steps});
            Frames(1);
        }
        engine.input().PointerUp(0, {540, toY});
        Frames(1);
    }

    Engine engine;
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, LinkedScrollbarAndListFollowEachOther) {
    auto* bar = GameObject::Create("bar")->AddComponent<Scrollbar>();
    bar->direction = Scrollbar::Direction::BottomToTop;
    list->SetVerticalScrollbar(bar);
    // The bar is read only after a frame, when the list has brought it up to date.
    Frames(1);
    EXPECT_FLOAT_EQ(bar->value(), 1);     // the content's top is at the view's top
    EXPECT_FLOAT_EQ(bar->size(), 0.25f);  // a quarter of the content is in view

    // No frame runs between setting the bar and checking the content, so the bar must move the
    // list at once.
    bar->SetValue(0);  // to the bottom: the content's bottom meets the view's bottom
    EXPECT_NEAR(content->WorldRect().yMin(), 400, 1e-2f);
    bar->SetValue(0.5f);
    // The content is 3000 taller than the view, so halfway puts its top 1500 above the view's top.
    EXPECT_NEAR(Top(), 1400 + 1500, 1e-2f);

    // Starts outside the range 0 to 1, so a listener that was never called cannot pass for one
    // that heard a position.
    float heard = -1;
    list->onValueChanged.AddListener([&](Vector2 v) { heard = v.y; });
    list->SetVerticalNormalizedPosition(1);
    Frames(1);
    EXPECT_NEAR(Top(), 1400, 1e-2f);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_FLOAT_EQ(heard, 1);
}

struct Adjusting : ScrollRect {
    void OnScrollbarsUpdated() override {
        // The bar is linked only after the component has been added, so the hook must cope with
        // having none.
        if (verticalScrollbar()) verticalScrollbar()->SetSize(0);
    }
};

TEST(ScrollHook, SubclassAdjustsScrollbarsAfterEachLayoutPass) {
    Engine engine;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("view", &canvas->transform());
    auto* scroll = view->AddComponent<Adjusting>();
    scroll->content = RectTransform::Of(*GameObject::Create("content", &view->transform()));
    scroll->content->SetSizeDelta({100, 400});
    auto* bar = GameObject::Create("bar")->AddComponent<Scrollbar>();
    scroll->SetVerticalScrollbar(bar);
    engine.RunFrame(1.0 / 60);
    // Holds only if the hook has the last word: a size written by the list after it would replace
    // the 0.
    EXPECT_EQ(bar->size(), 0);
}

TEST_F(ScrollTest, ClampedContentStopsAtItsEdge) {
    list->movementType = ScrollRect::MovementType::Clamped;
    // Following the finger all the way would bring the top down to 1100.
    Drag(1000, 700, 3);  // pulling the top further down than it can go
    EXPECT_NEAR(Top(), 1400, 1e-2f);
    // Further frames show that no speed left over from the drag moves the content after the
    // release.
    Frames(30);
    EXPECT_NEAR(Top(), 1400, 1e-2f);
}

TEST_F(ScrollTest, ElasticEdgeGivesLessThanTheFingerAndSpringsBackExactly) {
    // Without inertia, only the spring can move the content once the finger is lifted.
    list->inertia = false;
    engine.input().PointerDown(0, {540, 1000});
    Frames(1);
    engine.input().PointerMove(0, {540, 980});
    Frames(1);
    engine.input().PointerMove(0, {540, 680});  // 300 past the top edge
    Frames(1);
    float stretched = 1400 - Top();
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 300);
    engine.input().PointerUp(0, {540, 680});
    Frames(60);
    // Compared exactly on purpose: the spring has to land on the edge, not just come ever closer
    // to it.
    EXPECT_EQ(Top(), 1400);
}

TEST_F(ScrollTest, FlungContentGlidesSlowsAndStops) {
    Drag(600, 1200, 6);  // 100 reference pixels a frame upwards
    float released = Top();
    // Positive y is upwards, the way the finger went.
    EXPECT_GT(list->velocity.y, 0);
    Frames(10);
    float glided = Top() - released;
    EXPECT_GT(glided, 0);
    float speed = list->velocity.y;
    Frames(10);
    EXPECT_LT(list->velocity.y, speed);
    Frames(600);
    // The speed must become exactly 0, not merely small, or the content would creep on and the
    // exact comparison below would fail.
    EXPECT_EQ(list->velocity.y, 0);
    float rest = Top();
    Frames(5);
    EXPECT_EQ(Top(), rest);
}

TEST_F(ScrollTest, TouchingGlidingContentStopsIt) {
    Drag(600, 1200, 6);
    Frames(5);
    // Makes sure the content is still gliding; on a list already at rest the check below would
    // prove nothing.
    ASSERT_GT(list->velocity.y, 0);
    // The press alone, with no movement or release, has to stop the glide.
    engine.input().PointerDown(0, {540, 900});
    Frames(1);
    EXPECT_EQ(list->velocity.y, 0);
}

TEST_F(ScrollTest, WheelStepsMoveTheListUnderTheMouse) {
    // Starting halfway leaves 1500 of room in either direction, so no edge cuts the wheel's step
    // short.
    list->SetVerticalNormalizedPosition(0.5f);
    float before = Top();
    engine.input().MouseMove({540, 900});
    engine.input().Scroll(2);  // rolled away from the user: show what is above
    Frames(1);
    EXPECT_NEAR(Top(), before - 2 * list->scrollSensitivity, 1e-2f);
    // The view ends at y = 1400, so the second roll must leave the list where the first one put
    // it.
    engine.input().MouseMove({540, 1700});  // outside the list
    engine.input().Scroll(-2);
    Frames(1);
    EXPECT_NEAR(Top(), before - 2 * list->scrollSensitivity, 1e-2f);
}

}  // namespace
