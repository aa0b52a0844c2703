// The event system: taps and clicks, drags bubbling to scroll views, hit tests, buttons by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Feeds touches to the engine's input, runs frames and checks which objects the event system
// reports to. SetUp builds a canvas and an event system on a 1080 x 1920 screen; tests add boxes
// and then press, move and release pointer 0 through Down, Move and Up, which run a frame after
// the input. Results are read from click counters, from widget state, or from this journal, which
// Recorder components append to in the order events arrive. The journal is shared by the tests, so
// SetUp empties it first.
std::vector<std::string> journal;

// Writes "object:Event" for every pointer event it gets.
struct Recorder : Behaviour,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    void Note(const char* what) { journal.push_back(gameObject()->name + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

int Count(const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

class UiEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        engine.SetScreenSize(1080, 1920);  // screen pixels are reference pixels
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A touch-target image covering `r`, measured from the parent's bottom-left corner.
    GameObject* Box(const std::string& name, GameObject* parent, Rect r) {
        GameObject* o = GameObject::Create(name, &parent->transform());
        RectTransform* rt = RectTransform::Of(*o);
        // With anchors and pivot at the parent's bottom-left corner, the size delta is the size
        // itself and the anchored position is the box's own bottom-left corner, so the offsets of
        // nested boxes simply add up.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition(r.min());
        o->AddComponent<UIImage>();
        return o;
    }
    // The listener keeps the raw pointer, so the counter must outlive the button's last click.
    Button* CountingButton(const std::string& name, GameObject* parent, Rect r, int* clicks) {
        auto* b = Box(name, parent, r)->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    std::vector<std::string> TopNames(Vector2 p) {
        std::vector<std::string> names;
        for (const auto& hit : EventSystem::RaycastAll(p)) names.push_back(hit.gameObject->name);
        return names;
    }

    void Frame() { engine.RunFrame(1.0 / 60); }
    // The frame is what hands the input to the event system, so handlers have run by the time this
    // returns.
    void Down(Vector2 p) {
        engine.input().PointerDown(0, p);
        Frame();
    }
    void Move(Vector2 p) {
        engine.input().PointerMove(0, p);
        Frame();
    }
    void Up(Vector2 p) {
        engine.input().PointerUp(0, p);
        Frame();
    }

    Engine engine;
    GameObject* canvasObject = nullptr;
};

TEST_F(UiEventsTest, TapClicksOnceAndMovesOrReleasesElsewhereDoNot) {
    struct Case {
        const char* name;
        std::vector<Vector2> moves;
        Vector2 release;
        int clicks;
    };
    // The button spans 100 to 200 both ways and the press is at its centre. The wobble strays at
    // most about 7.8 pixels, at (155, 156). Sliding to x = 400 and back still clicks, since the
    // release is over the pressed button and nothing here takes a drag.
    const Case cases[] = {
        {"tap", {}, {150, 150}, 1},
        {"finger wobbles under the drag threshold", {{155, 156}, {147, 150}}, {152, 153}, 1},
        {"released off the button", {{400, 150}}, {400, 150}, 0},
        {"slid off and back", {{400, 150}, {150, 150}}, {150, 150}, 1},
    };
    int clicks = 0;
    CountingButton("button", canvasObject, {100, 100, 100, 100}, &clicks);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Down({150, 150});
        for (Vector2 m : c.moves) Move(m);
        Up(c.release);
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(UiEventsTest, CancelledTouchReleasesThePressWithoutAClick) {
    int clicks = 0;
    GameObject* button =
        CountingButton("button", canvasObject, {100, 100, 100, 100}, &clicks)->gameObject();
    button->AddComponent<Recorder>();
    Down({150, 150});
    engine.input().PointerCancel(0);
    Frame();
    EXPECT_EQ(clicks, 0);
    // A cancel still pairs Down with Up and Enter with Exit, so a widget is not left pressed or
    // hovered; what is missing is Click.
    EXPECT_EQ(journal, (std::vector<std::string>{"button:Enter", "button:Down", "button:Up",
                                                 "button:Exit"}));
}

TEST_F(UiEventsTest, DragStartedOnAButtonScrollsTheParentListAndDoesNotClick) {
    // A vertical list (the view from y = 400 to 1400) whose content, 3000 tall, hangs from the
    // view's top and holds a button.
    GameObject* view = Box("list", canvasObject, {0, 400, 1080, 1000});
    auto* list = view->AddComponent<ScrollRect>();
    list->horizontal = false;
    list->inertia = false;
    GameObject* contentObject = GameObject::Create("content", &view->transform());
    RectTransform* content = RectTransform::Of(*contentObject);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 3000});
    content->SetAnchoredPosition({0, 0});
    list->content = content;
    int clicks = 0;
    // The content spans y = -1600 to 1400, so 2650 inside it puts the button at y = 1050 to 1150
    // on the canvas, with (540, 1100) as its centre.
    Button* button = CountingButton("button", contentObject, {440, 2650, 200, 100}, &clicks);
    ASSERT_EQ(TopNames({540, 1100}).front(), "button");

    Down({540, 1100});
    Move({560, 1120});  // past the threshold: the drag begins here
    EXPECT_TRUE(list->dragging());
    EXPECT_NE(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    // The content follows the finger from where the drag began, 1420 - 1120 = 300, not from the
    // press at 1100.
    Move({600, 1420});
    EXPECT_NEAR(content->WorldRect().yMax(), 1400 + 300, 1e-3f);
    EXPECT_NEAR(content->WorldRect().xMin(), 0, 1e-3f);  // the list does not scroll sideways
    // The button has moved up by 300 too, to y = 1350 to 1450, and is still under the finger. The
    // click is withheld because of the drag, not because of where the release is.
    Up({600, 1420});
    EXPECT_FALSE(list->dragging());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventsTest, DragHandedToEnclosingViewsMovesThemWithTheFingerEvenWhenSentTwice) {
    // A sideways pager holding a vertical list. The list's button hands its drags to the pager
    // and to every view it sits in, so the pager hears each of them twice, as it does in the
    // menu where a button forwards to both views and the list routes sideways drags on too.
    GameObject* pagerObject = Box("pager", canvasObject, {0, 0, 1080, 1920});
    auto* pager = pagerObject->AddComponent<ScrollRect>();
    pager->vertical = false;
    pager->inertia = false;
    pager->movementType = ScrollRect::MovementType::Unrestricted;
    GameObject* pages = Box("pages", pagerObject, {-1080, 0, 3240, 1920});
    pager->content = RectTransform::Of(*pages);
    GameObject* listObject = Box("list", pages, {1080, 0, 1080, 1920});
    auto* list = listObject->AddComponent<ScrollRect>();
    list->horizontal = false;
    list->content = RectTransform::Of(*Box("items", listObject, {0, -1000, 1080, 2920}));
    // On the canvas this button covers x = 440 to 640 and y = 900 to 1100: the offsets -1080 and
    // 1080 of the pages and the list cancel out, and the items start at y = -1000.
    GameObject* button = Box("level", list->content->gameObject(), {440, 1900, 200, 200});
    button->AddComponent<Button>();
    auto* trigger = button->AddComponent<EventTrigger>();
    for (auto type :
         {EventTriggerType::BeginDrag, EventTriggerType::Drag, EventTriggerType::EndDrag}) {
        // Captured by value, because the loop variable is gone by the time the listener runs.
        trigger->AddListener(type, [=](PointerEventData& d) {
            ExecuteEvents::Execute(pagerObject, type, d);
            // The two parents that take the event are the list and the pager. The button is not
            // among them, as its own trigger would run this listener again without end.
            EXPECT_EQ(ExecuteEvents::ExecuteOnParents(button, type, d), 2);
        });
    }
    Down({540, 1000});
    Move({520, 1000});
    Move({200, 1000});
    Move({100, 1000});
    // The drag begins at x = 520 and ends at 100, a distance of 420. Adding up the movement of
    // events that arrive twice would give 840.
    EXPECT_NEAR(pages->GetComponent<RectTransform>()->WorldRect().xMin(), -1080 - 420, 1e-3f);
    EXPECT_NEAR(list->content->WorldRect().yMin(), -1000, 1e-3f);
    Up({100, 1000});
    EXPECT_FALSE(pager->dragging());
    EXPECT_FALSE(list->dragging());
}

TEST_F(UiEventsTest, HitTestsFollowDrawOrderTargetsAndMasks) {
    GameObject* under = Box("under", canvasObject, {0, 0, 600, 600});
    GameObject* over = Box("over", canvasObject, {300, 300, 600, 600});
    Box("child", under, {100, 100, 100, 100});
    GameObject* masked = Box("masked", canvasObject, {0, 1000, 500, 500});
    masked->AddComponent<Mask>();
    Box("spill", masked, {0, 0, 900, 500});  // reaches past its mask on the right
    GameObject* glass = Box("glass", canvasObject, {0, 1600, 300, 300});
    // Index 0 makes this box the first to be drawn, so it lies under the glass although it was
    // created after it.
    Box("behindGlass", canvasObject, {0, 1600, 300, 300})->transform().SetSiblingIndex(0);
    glass->GetComponent<UIImage>()->raycastTarget = false;

    struct Case {
        Vector2 at;
        std::vector<std::string> topFirst;
    };
    const Case cases[] = {
        {{400, 400}, {"over", "under"}},   // later sibling on top
        {{150, 150}, {"child", "under"}},  // a child draws over its parent
        {{250, 1200}, {"spill", "masked"}},
        {{700, 1200}, {}},               // outside the mask: the spill is clipped away
        {{100, 1700}, {"behindGlass"}},  // not a touch target: seen through
        {{1000, 100}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(TopNames(c.at), c.topFirst) << c.at.x << "," << c.at.y;

    over->GetComponent<UIImage>()->SetEnabled(false);
    EXPECT_EQ(TopNames({400, 400}), (std::vector<std::string>{"under"}));
    under->SetActive(false);
    EXPECT_TRUE(TopNames({400, 400}).empty());
}

TEST_F(UiEventsTest, CanvasesDrawBySortingOrderBeforeSceneOrder) {
    GameObject* popupCanvas = GameObject::Create("PopupCanvas");  // later in the scene
    auto* popup = popupCanvas->AddComponent<Canvas>();
    // The popup would lie on top by scene order, so a value of -1 that puts it below the page
    // shows that the sorting order is compared first.
    popup->sortingOrder = -1;
    Box("popup", popupCanvas, {0, 0, 500, 500});
    Box("page", canvasObject, {0, 0, 500, 500});
    EXPECT_EQ(TopNames({100, 100}), (std::vector<std::string>{"page", "popup"}));
    popup->sortingOrder = 5;
    EXPECT_EQ(TopNames({100, 100}), (std::vector<std::string>{"popup", "page"}));

    // A nested canvas with its own sorting draws by it; without, it is part of its parent.
    GameObject* raised = Box("raised", canvasObject, {0, 0, 500, 500});
    // Drawn first among the canvas's children, this box comes last in the hits until its own
    // sorting counts; then its 10 beats the popup's 5.
    raised->transform().SetSiblingIndex(0);
    auto* nested = raised->AddComponent<Canvas>();
    EXPECT_EQ(TopNames({100, 100}), (std::vector<std::string>{"popup", "page", "raised"}));
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    EXPECT_EQ(TopNames({100, 100}), (std::vector<std::string>{"raised", "popup", "page"}));
}

TEST_F(UiEventsTest, EventsBubbleToTheNearestHandlerAndTriggersTakeOnlyTheirKinds) {
    GameObject* panel = Box("panel", canvasObject, {0, 0, 800, 800});
    panel->AddComponent<Recorder>();
    GameObject* icon = Box("icon", panel, {100, 100, 200, 200});
    int iconClicks = 0;
    icon->AddComponent<EventTrigger>()->AddListener(EventTriggerType::PointerClick,
                                                    [&](PointerEventData&) { ++iconClicks; });
    Down({200, 200});
    Up({200, 200});
    EXPECT_EQ(iconClicks, 1);
    EXPECT_EQ(Count("panel:Click"), 0);  // the icon took the click
    EXPECT_EQ(Count("panel:Down"), 1);   // but not the down, which went on to the panel

    journal.clear();
    Down({200, 200});
    // This 50-pixel move passes the threshold and yields both BeginDrag and the first Drag in one
    // frame; the next move yields the second Drag. On release, Up comes before EndDrag.
    Move({250, 200});
    Move({300, 260});
    Up({300, 260});
    EXPECT_EQ(journal, (std::vector<std::string>{"panel:Enter", "panel:Down", "panel:BeginDrag",
                                                 "panel:Drag", "panel:Drag", "panel:Up",
                                                 "panel:EndDrag", "panel:Exit"}));
    EXPECT_EQ(iconClicks, 1);  // a drag is not a click
}

TEST_F(UiEventsTest, PointerEntersAndExitsOnlyTheObjectsItCrosses) {
    GameObject* row = Box("row", canvasObject, {0, 0, 1000, 200});
    row->AddComponent<Recorder>();
    Box("left", row, {0, 0, 400, 200})->AddComponent<Recorder>();
    Box("right", row, {500, 0, 400, 200})->AddComponent<Recorder>();
    Down({100, 100});
    // The finger jumps from one child of the row to the other. It stays inside the row, which
    // therefore gets no Exit until the release.
    Move({700, 100});
    Up({700, 100});
    std::vector<std::string> hover;
    for (const auto& e : journal)
        if (e.find("Enter") != std::string::npos || e.find("Exit") != std::string::npos)
            hover.push_back(e);
    EXPECT_EQ(hover, (std::vector<std::string>{"left:Enter", "row:Enter", "left:Exit",
                                               "right:Enter", "right:Exit", "row:Exit"}));
}

TEST_F(UiEventsTest, ButtonTintFollowsPressSelectionAndInteractable) {
    int clicks = 0;
    Button* button = CountingButton("button", canvasObject, {100, 100, 100, 100}, &clicks);
    UIImage* image = button->GetComponent<UIImage>();
    auto settle = [&] {
        for (int i = 0; i < 12; ++i) Frame();  // 0.2 s: longer than the 0.1 s fade
    };
    Down({150, 150});
    settle();
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    EXPECT_EQ(image->color, Color::white());  // tints leave the graphic's own colour alone
    Up({150, 150});
    settle();
    EXPECT_EQ(image->tint(), button->colors.selectedColor);  // the last widget pressed
    button->SetInteractable(false);
    settle();
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
    // This tap lands where the first one did, so a count that stays at 1 comes from the button's
    // state alone.
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(clicks, 1);  // only the first tap, while it was interactable
}

TEST_F(UiEventsTest, ClickByNameSkipsInactiveAndNonInteractableButtons) {
    int hidden = 0, locked = 0, open = 0, wired = 0;
    // Three buttons share one name. The two that must be passed over are made first, so a search
    // that stopped at the first match would fail.
    CountingButton("Play", canvasObject, {0, 0, 100, 100}, &hidden)->gameObject()->SetActive(false);
    CountingButton("Play", canvasObject, {0, 200, 100, 100}, &locked)->SetInteractable(false);
    Button* target = CountingButton("Play", canvasObject, {0, 400, 100, 100}, &open);
    target->gameObject()->AddComponent<EventTrigger>()->AddListener(
        EventTriggerType::PointerClick, [&](PointerEventData&) { ++wired; });

    // No frame runs between the call and the checks, so the handlers have to run before
    // ClickByName returns.
    EXPECT_TRUE(Button::ClickByName("Play"));
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(wired, 1);  // click handlers added through a trigger run too

    target->SetInteractable(false);
    EXPECT_FALSE(Button::ClickByName("Play"));
    EXPECT_FALSE(Button::ClickByName("NoSuchButton"));
    EXPECT_EQ(open, 1);
}

TEST_F(UiEventsTest, ListenerMayClearTheListenersOfTheEventItRunsIn) {
    Event<int> e;
    std::vector<int> heard;
    // The first listener empties the list while it is itself running. Invoke(1) must still reach
    // the second one, giving 1 and 10, so it cannot depend on the list staying as it was;
    // Invoke(2) then finds nobody.
    e.AddListener([&](int v) {
        heard.push_back(v);
        e.RemoveAllListeners();
    });
    e.AddListener([&](int v) { heard.push_back(v * 10); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 10}));
    EXPECT_EQ(e.GetListenerCount(), 0);
}

}  // namespace
