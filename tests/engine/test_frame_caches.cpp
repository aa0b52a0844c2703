// What the frame loop keeps from frame to frame follows every change of the object tree.
// (Activity flags, behaviour lists, layout chains, draw lists, objects by type, class casts.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Physics2D.h"
#include "engine/platform/sdl/DrawList.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Global so that behaviours declared inside a test can write to it; the fixture empties it before
// each test.
std::vector<std::string> journal;

// Says whether OnEnable or OnDisable came last, so that it can be held against the object's
// activity.
struct EnableState : Behaviour {
    // False from the start, so an object that was never enabled already has the right value.
    bool on = false;
    void OnEnable() override { on = true; }
    void OnDisable() override { on = false; }
};

// Works out activity from the flags alone, from the object up to its root, without asking
// activeInHierarchy(). That makes it an independent answer to hold the kept flag against.
bool WalkedActivity(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// A fixed sequence of choices, the same on every machine.
struct Choices {
    std::uint32_t state = 12345;
    // Gives 0 to `below` - 1; `below` must be above zero because it is the divisor. Unsigned
    // 32-bit arithmetic wraps in the same way everywhere, which keeps the sequence the same.
    int Next(int below) {
        state = state * 1664525u + 1013904223u;
        // The lowest eight bits are dropped because in a generator of this kind they repeat after
        // short periods, and a small `below` would show it. The 24 bits left always fit in an int.
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
    }
};

class FrameCaches : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    void Frame() { engine.RunFrame(1.0 / 60); }
    Engine engine;
};

// Applies 400 chosen changes to a tree and compares every living object after each one, so a
// failure names the first step at which a kept flag went wrong.
TEST_F(FrameCaches, ActivityFollowsEveryChangeOfFlagsAndParents) {
    // Handles and not pointers, because destroyed objects stay in this list and have to be
    // recognised as gone.
    std::vector<Handle<GameObject>> objects;
    Choices choose;
    // Leaves out the handles whose object has been destroyed.
    auto live = [&] {
        std::vector<GameObject*> out;
        for (auto& h : objects)
            if (h) out.push_back(h.get());
        return out;
    };
    for (int i = 0; i < 12; ++i) {
        GameObject* o = GameObject::Create("o" + std::to_string(i));
        o->AddComponent<EnableState>();
        objects.emplace_back(o);
    }
    for (int step = 0; step < 400; ++step) {
        std::vector<GameObject*> all = live();
        GameObject* o = all[choose.Next(static_cast<int>(all.size()))];
        // May be `o` itself or something below it, which is how attempts at a cycle come about.
        GameObject* other = all[choose.Next(static_cast<int>(all.size()))];
        switch (choose.Next(5)) {
            case 0:
            case 1:
                o->SetActive(!o->activeSelf());
                break;
            case 2:  // cycles are refused by SetParent itself
                // About one time in four the object is made a root; otherwise it goes under
                // `other`.
                o->transform().SetParent(choose.Next(4) == 0 ? nullptr : &other->transform());
                break;
            case 3: {
                // The parent may be inactive at this moment. The new object is then inactive from
                // birth, and its EnableState must not have been turned on.
                GameObject* kid = GameObject::Create("kid", &o->transform());
                kid->AddComponent<EnableState>();
                objects.emplace_back(kid);
                break;
            }
            case 4:
                // With six objects or fewer this step only runs a frame. The frame follows Destroy
                // at once, so the checks below see the tree without the object.
                if (all.size() > 6) Destroy(o);
                Frame();
                break;
        }
        // Asked for again, since `all` may now hold a destroyed object and lacks a newly made one.
        for (GameObject* g : live()) {
            SCOPED_TRACE("step " + std::to_string(step) + " object " + g->name);
            ASSERT_EQ(g->activeInHierarchy(), WalkedActivity(*g));
            // The component itself is never disabled here, so its last OnEnable or OnDisable must
            // agree with the object's activity.
            ASSERT_EQ(g->GetComponent<EnableState>()->on, WalkedActivity(*g));
        }
    }
}

TEST_F(FrameCaches, ABehaviourAddedDuringAFrameStartsInTheNextFrame) {
    struct Logged : Behaviour {
        std::string name;
        void Awake() override { journal.push_back(name + ".Awake"); }
        void Start() override { journal.push_back(name + ".Start"); }
        void Update() override { journal.push_back(name + ".Update"); }
        void LateUpdate() override { journal.push_back(name + ".LateUpdate"); }
    };
    struct Spawner : Logged {
        bool spawned = false;
        // Its own entry is written first, so the new object's Awake comes after "spawner.Update"
        // in the journal.
        void Update() override {
            Logged::Update();
            // Spawns once; otherwise the second frame would add another Awake to the journal.
            if (spawned) return;
            spawned = true;
            auto* late = GameObject::Create("late")->AddComponent<Logged>();
            late->name = "late";  // set after Awake: Awake logs with no name
        }
    };
    // AddComponent calls Awake before it returns, so the spawner too logs ".Awake" without a name.
    GameObject::Create("spawner")->AddComponent<Spawner>()->name = "spawner";
    Frame();
    // The new behaviour wakes in the middle of the Update pass but is given no Start, Update or
    // LateUpdate in this frame.
    EXPECT_EQ(journal, (std::vector<std::string>{".Awake", "spawner.Start", "spawner.Update",
                                                 ".Awake", "spawner.LateUpdate"}));
    journal.clear();
    Frame();
    // Start comes before the whole Update pass, so "late.Start" stands ahead of the older
    // spawner's Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "spawner.Update", "late.Update",
                                                 "spawner.LateUpdate", "late.LateUpdate"}));
}

TEST_F(FrameCaches, UpdateReachesWhatWasOnAtTheFramesStartAndIsStillOnAtItsTurn) {
    struct Counting : Behaviour {
        int updates = 0, lateUpdates = 0;
        void Update() override { ++updates; }
        void LateUpdate() override { ++lateUpdates; }
    };
    struct Switcher : Behaviour {
        GameObject* target = nullptr;
        // Enough for off in the first frame and on in the second; from the third on the target is
        // left alone.
        int switches = 2;
        void Update() override {
            if (switches-- > 0) target->SetActive(!target->activeSelf());
        }
    };
    // Made first so that it updates first. In the other order the target would have had its Update
    // before being switched off.
    auto* switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
    auto* counted = GameObject::Create("counted")->AddComponent<Counting>();
    switcher->target = counted->gameObject();
    Frame();  // switched off before its turn
    EXPECT_EQ(counted->updates, 0);
    // Still off when the LateUpdate pass came, so that was missed as well.
    EXPECT_EQ(counted->lateUpdates, 0);
    Frame();  // off when the frame began, on again by LateUpdate
    EXPECT_EQ(counted->updates, 0);
    // Being off at the frame's start rules out Update for that frame but not LateUpdate.
    EXPECT_EQ(counted->lateUpdates, 1);
    Frame();
    EXPECT_EQ(counted->updates, 1);
    EXPECT_EQ(counted->lateUpdates, 2);
}

// A component whose Component part does not start its object, and an interface found through it.
struct Marker {
    // Not related to Component, so finding it takes a cast across the object from one base to the
    // other, which dynamic_cast can do only for classes with virtual functions.
    virtual ~Marker() = default;
    virtual int Mark() const = 0;
};
struct Marked : Marker, Behaviour {
    int mark = 0;
    int Mark() const override { return mark; }
};
// The same bases in the other order, so its Marker part lies elsewhere in the object than in
// Marked. An offset remembered for the interface alone, and not for each class, would give a wrong
// pointer for one of the two.
struct OtherMarked : Behaviour, Marker {
    int Mark() const override { return -1; }
};

TEST_F(FrameCaches, ComponentLookupsByTypeGiveWhatACastGives) {
    GameObject* o = GameObject::Create("o");
    auto* image = o->AddComponent<UIImage>();
    auto* first = o->AddComponent<Marked>();
    auto* second = o->AddComponent<OtherMarked>();
    first->mark = 7;
    for (int round = 0; round < 2; ++round) {  // the second round reads the class tables
        SCOPED_TRACE(round);
        // Lookup by a base class gives the first match in the order of adding, here the image both
        // as a Graphic and as a Behaviour.
        EXPECT_EQ(o->GetComponent<Graphic>(), image);
        EXPECT_EQ(o->GetComponent<Behaviour>(), image);
        EXPECT_EQ(o->GetComponent<Marked>(), first);
        ASSERT_NE(o->GetComponent<Marker>(), nullptr);
        // A pointer with the wrong offset may well be non-null, so a virtual call is made through
        // it: only the right object answers 7.
        EXPECT_EQ(o->GetComponent<Marker>()->Mark(), 7);
        EXPECT_EQ(o->GetComponent<Marker>(), dynamic_cast<Marker*>(first));
        EXPECT_EQ(
            o->GetComponents<Marker>(),
            (std::vector<Marker*>{dynamic_cast<Marker*>(first), dynamic_cast<Marker*>(second)}));
        // A type the object lacks must still give null in the second round.
        EXPECT_EQ(o->GetComponent<Canvas>(), nullptr);
        EXPECT_EQ(o->GetComponents<Behaviour>().size(), 3u);
    }
    GameObject* p = GameObject::Create("p");
    // A second instance of a class already looked up: the result must point into this object, not
    // into the first.
    auto* again = p->AddComponent<Marked>();
    again->mark = 3;
    EXPECT_EQ(p->GetComponent<Marker>()->Mark(), 3) << "one table entry serves every instance";
    EXPECT_EQ(p->GetComponent<UIImage>(), nullptr);
}

class LayoutCaches : public FrameCaches {
protected:
    // The base is called first because it empties the journal; overriding without that call would
    // lose it.
    void SetUp() override {
        FrameCaches::SetUp();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    // Anchors and pivot stay at their defaults, which put the child's centre on the centre of its
    // parent. The expected rectangles in these tests rely on that.
    RectTransform* Child(GameObject* parent, const std::string& name, Vector2 size = {100, 100}) {
        RectTransform* rt = RectTransform::Of(*GameObject::Create(name, &parent->transform()));
        rt->SetSizeDelta(size);
        return rt;
    }
    UIImage* Image(GameObject* parent, const std::string& name) {
        GameObject* o = GameObject::Create(name, &parent->transform());
        RectTransform::Of(*o);
        return o->AddComponent<UIImage>();
    }
    // Reports each graphic by its object's name; objects without a graphic, such as a plain panel,
    // do not appear.
    std::vector<std::string> Drawn(const Canvas& c) const {
        std::vector<std::string> names;
        for (Graphic* g : c.GraphicsInDrawOrder()) names.push_back(g->gameObject()->name);
        return names;
    }
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(LayoutCaches, AWorldRectFollowsItsParentMovedResizedAndReparented) {
    // The canvas measures 1080 by 1920, centre (540, 960). Half of 400 by 200 taken off gives the
    // corner (340, 860) expected below.
    RectTransform* panel = Child(canvasObject, "panel", {400, 200});
    RectTransform* other = Child(canvasObject, "other", {600, 600});
    // Its centre lies at (440, 660), and half of 600 taken off gives the corner (140, 360) used
    // further down.
    other->SetAnchoredPosition({-100, -300});
    RectTransform* item = Child(panel->gameObject(), "item", {0, 0});
    // With anchors at opposite corners the size delta is added to the parent's size, so {0, 0}
    // makes the item exactly as large as the panel.
    item->SetAnchors({0, 0}, {1, 1});  // stretched over its parent
    Rect before = item->WorldRect();
    EXPECT_EQ(before, (Rect{340, 860, 400, 200}));

    // A plain field is written here, with no setter that could announce the change; the next
    // WorldRect() must notice it all the same.
    panel->transform().localPosition.x += 50;
    EXPECT_EQ(item->WorldRect(), (Rect{390, 860, 400, 200})) << "the parent moved";
    panel->SetSizeDelta({200, 200});
    EXPECT_EQ(item->WorldRect().width, 200) << "the parent was resized";
    // The size stays 200 and the scale doubles it to 400.
    panel->transform().localScale = {2, 2, 1};
    EXPECT_EQ(item->WorldRect().width, 400) << "the parent was scaled";

    // With false the item keeps its local values, so it stretches over the new parent instead of
    // holding its old place.
    item->transform().SetParent(&other->transform(), false);
    EXPECT_EQ(item->WorldRect(), (Rect{140, 360, 600, 600})) << "moved under another parent";
    EXPECT_EQ(item->rootCanvas(), canvas);

    // A canvas added above the old root becomes the space everything is measured in.
    GameObject* outer = GameObject::Create("outer");
    canvasObject->transform().SetParent(&outer->transform(), false);
    // No parent changes at this point, only a component is added, yet every root canvas kept for
    // the objects below is out of date.
    Canvas* outerCanvas = outer->AddComponent<Canvas>();
    outerCanvas->referenceResolution = {540, 960};
    EXPECT_EQ(item->rootCanvas(), outerCanvas);
    EXPECT_EQ(canvas->rootCanvas(), outerCanvas);
    // While it was the root it had the size of the screen space; once nested it falls back on its
    // own rectangle.
    EXPECT_EQ(RectTransform::Of(*canvasObject)->rect().size(), (Vector2{100, 100}))
        << "a nested canvas is laid out like any rectangle";
}

TEST_F(LayoutCaches, DrawOrderFollowsActivityEnablingSiblingsAndNestedCanvases) {
    // Drawing goes through the tree from parent to children and sibling by sibling, so "b" inside
    // the panel comes between "a" and "c".
    Image(canvasObject, "a");
    GameObject* panel = Child(canvasObject, "panel")->gameObject();
    Image(panel, "b");
    UIImage* c = Image(canvasObject, "c");
    EXPECT_EQ(Drawn(*canvas), (std::vector<std::string>{"a", "b", "c"}));

    panel->SetActive(false);
    EXPECT_EQ(Drawn(*canvas), (std::vector<std::string>{"a", "c"}));
    panel->SetActive(true);
    // Only the component is turned off; its object stays active.
    c->SetEnabled(false);
    EXPECT_EQ(Drawn(*canvas), (std::vector<std::string>{"a", "b"}));
    c->SetEnabled(true);
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(Drawn(*canvas), (std::vector<std::string>{"c", "a", "b"}));

    // A nested canvas hides what is under it when it is off, and draws it as a batch of its
    // own with its own sorting; neither is a change of the tree.
    Canvas* nested = panel->AddComponent<Canvas>();
    Image(panel, "d");
    EXPECT_EQ(Drawn(*canvas), (std::vector<std::string>{"c", "a", "b", "d"}));
    // A plain field. It takes "b" and "d" out of the root's list and into the nested canvas's own.
    nested->overrideSorting = true;
    EXPECT_EQ(Drawn(*canvas), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Drawn(*nested), (std::vector<std::string>{"b", "d"}));
    // With equal sorting orders the canvases keep their order in the tree; -1 then puts the nested
    // one in front.
    EXPECT_EQ(Canvas::CanvasesInDrawOrder(), (std::vector<Canvas*>{canvas, nested}));
    nested->sortingOrder = -1;
    EXPECT_EQ(Canvas::CanvasesInDrawOrder(), (std::vector<Canvas*>{nested, canvas}));
    // Back in the root's batch before being turned off, so the missing "b" and "d" below are due
    // to the disabled canvas and not to separate sorting.
    nested->overrideSorting = false;
    nested->SetEnabled(false);
    EXPECT_EQ(Drawn(*canvas), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Canvas::CanvasesInDrawOrder(), (std::vector<Canvas*>{canvas}));
    nested->SetEnabled(true);

    Destroy(FindGameObject("a"));
    // The frame carries out the destruction; the draw order is checked only afterwards.
    Frame();
    EXPECT_EQ(Drawn(*canvas), (std::vector<std::string>{"c", "b", "d"}));
    canvasObject->SetActive(false);
    EXPECT_TRUE(Canvas::CanvasesInDrawOrder().empty());
}

TEST_F(LayoutCaches, AClipRectFollowsMasksTurnedOnOffAddedAndMoved) {
    // Centred on (540, 960), so its corner is (440, 910), the clip rectangle expected once it has
    // a mask.
    RectTransform* view = Child(canvasObject, "view", {200, 100});
    RectTransform* content = Child(view->gameObject(), "content", {1000, 1000});
    UIImage* item = Image(content->gameObject(), "item");
    EXPECT_FALSE(item->ClipRect());

    // The item is two levels below and already had its clip looked up as empty; adding a mask
    // above must undo that.
    Mask* mask = view->gameObject()->AddComponent<Mask>();
    ASSERT_TRUE(item->ClipRect());
    EXPECT_EQ(*item->ClipRect(), (Rect{440, 910, 200, 100}));
    // Another direct write to a field: the rectangle moves from 910 to 920 with it.
    view->transform().localPosition.y += 10;
    EXPECT_EQ(*item->ClipRect(), (Rect{440, 920, 200, 100})) << "the mask moved";
    mask->SetEnabled(false);
    EXPECT_FALSE(item->ClipRect());
    mask->SetEnabled(true);

    // The content is 1000 by 1000 around (540, 970), from (40, 470) to (1040, 1470). It holds the
    // view entirely, so the overlap is the view's own rectangle.
    content->gameObject()->AddComponent<Mask>();
    EXPECT_EQ(*item->ClipRect(), (Rect{440, 920, 200, 100})) << "two masks: their overlap";
    item->transform().SetParent(&canvasObject->transform());
    EXPECT_FALSE(item->ClipRect()) << "moved out from under both masks";
}

TEST_F(FrameCaches, LookupsByTypeAndNameFollowMadeRenamedRetaggedAndDestroyedObjects) {
    GameObject* cameraObject = GameObject::Create("camera");
    Camera* first = cameraObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first) << "no main camera: the first active one";
    Camera* tagged = GameObject::Create("tagged")->AddComponent<Camera>();
    // A second camera without the tag does not displace the first.
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged) << "a tag is no change of the tree";
    // An inactive camera is passed over in spite of its tag, and the first one takes its place
    // again.
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(FindObjectsOfType<Camera>(), (std::vector<Camera*>{first}));
    // With true, inactive objects are included, in the order they were made.
    EXPECT_EQ(FindObjectsOfType<Camera>(true), (std::vector<Camera*>{first, tagged}));

    // Renaming writes a plain field, so a lookup kept by name must both find the new name and
    // forget the old one.
    cameraObject->name = "renamed";
    EXPECT_EQ(FindGameObject("renamed"), cameraObject);
    EXPECT_EQ(FindGameObject("camera"), nullptr);
    Destroy(cameraObject);
    Frame();
    // "tagged" still exists but is inactive, so the plain search finds nothing; the last check
    // reaches it by asking for inactive objects too.
    EXPECT_TRUE(FindObjectsOfType<Camera>().empty());
    EXPECT_EQ(FindGameObject("renamed"), nullptr);
    EXPECT_EQ(FindGameObject("tagged", true), tagged->gameObject());
}

TEST_F(FrameCaches, CollidersFollowTheirObjectsLayersAndEnabling) {
    // Boxes keep their default size, small enough that those at x = 0 and x = 3 do not touch.
    auto box = [](const std::string& name, float x) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = {x, 0, 0};
        return o->AddComponent<BoxCollider2D>();
    };
    BoxCollider2D* a = box("a", 0);
    // Gives an empty name for a miss, so hits and misses compare alike without a null check.
    auto hitAt = [](float x) {
        Collider2D* c = Physics2D::OverlapPoint({x, 0});
        return c ? c->gameObject()->name : std::string();
    };
    EXPECT_EQ(hitAt(0), "a");
    // This miss at x = 3 must not be remembered: a box is made there next.
    EXPECT_EQ(hitAt(3), "");
    box("b", 3);
    EXPECT_EQ(hitAt(3), "b") << "made after the first cast";
    a->SetEnabled(false);
    EXPECT_EQ(hitAt(0), "");
    a->SetEnabled(true);
    const int squares = LayerMask::NameToLayer("Square");
    a->gameObject()->layer = squares;
    // The mask has one bit for each layer, so shifting 1 by the layer number asks for that layer
    // alone.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << squares), a) << "a layer is no tree change";
    // "b" is at this point but has kept its own layer, so the mask leaves it out.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}, 1 << squares), nullptr);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(hitAt(0), "");
}

TEST_F(FrameCaches, WorldDrawablesFollowMadeHiddenAndMovedRenderers) {
    auto sprite = [](const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<SpriteRenderer>()->sprite = Sprite::Square("art/" + name);
        return o;
    };
    // Without an argument only the world's drawables are asked for; with one, particle renderers
    // under a canvas are gathered in it.
    auto drawn = [](std::vector<const ParticleSystemRenderer*>* glows = nullptr) {
        std::vector<std::string> names;
        // A drawable has either a sprite or a particle renderer, so the pointer that is set
        // decides where the name comes from.
        for (const auto& d : sdl::CollectWorldDrawables(glows))
            names.push_back(d.sprite ? d.sprite->gameObject()->name
                                     : d.particles->gameObject()->name);
        return names;
    };
    GameObject* first = sprite("first");
    EXPECT_EQ(drawn(), (std::vector<std::string>{"first"}));
    sprite("second");
    GameObject* glow = GameObject::Create("glow");
    // The renderer is added before the emitter it draws for, so the list must also follow the
    // emitter's later arrival.
    glow->AddComponent<ParticleSystemRenderer>()->material = {"effects/glow", Color::white()};
    ParticleSystem* emitter = glow->AddComponent<ParticleSystem>();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"first", "second", "glow"}));
    // A stopped emitter leaves the list although its object and renderer are still on. No frame
    // has run, so the list reacts to the call itself.
    emitter->Stop();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"first", "second"}));
    emitter->Play();
    first->SetActive(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"second", "glow"}));

    // Under a canvas a glow belongs to the interface.
    GameObject* ui = GameObject::Create("ui");
    ui->AddComponent<Canvas>();
    // The renderer moves from one list to the other by the change of parent alone. "first" is
    // still inactive, which leaves only "second" in the world.
    glow->transform().SetParent(&ui->transform());
    std::vector<const ParticleSystemRenderer*> glows;
    EXPECT_EQ(drawn(&glows), (std::vector<std::string>{"second"}));
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0]->gameObject(), glow);
}

}  // namespace
