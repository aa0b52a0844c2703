// Objects, components and the frame loop: order of hooks, deferred destroy, activity, scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Drives the engine frame by frame and checks which hooks ran, in what order and on which objects.
// Recorder components append "tag.Hook" strings to the shared journal, and tests clear it between
// steps so that a comparison covers one stretch of work. The fixture holds the Engine by value, so
// each test gets a new one, while the journal and Shared::instance are globals that outlive it and
// have to be reset. Destroy requests take effect in a later RunFrame, so tests request first, run
// a frame and then look.
std::vector<std::string> journal;

// The order of entries is the order of calls, and the tag tells recorders apart. A subclass that
// overrides a hook has to call the Recorder version as well, as Timed::Start does, or that hook
// drops out of the journal.
struct Recorder : Behaviour {
    std::string tag_;
    explicit Recorder(std::string t) : tag_(std::move(t)) {}
    void Awake() override { journal.push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override { journal.push_back(tag_ + ".Update"); }
    void FixedUpdate() override { journal.push_back(tag_ + ".FixedUpdate"); }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }
};

// A shared single instance the way the game writes them: the first survives scene loads,
// a later copy destroys its own object at creation.
struct Shared : Behaviour {
    // Global state that outlives a single test's Engine. A stale pointer here would send the first
    // Awake of a new test down the copy branch.
    static Shared* instance;
    void Awake() override {
        if (!instance) {
            instance = this;
            DontDestroyOnLoad(gameObject());
        } else if (instance != this) {
            Destroy(gameObject());
        }
    }
    void OnDestroy() override {
        // The copy's own OnDestroy runs too; without this comparison it would clear the pointer to
        // the survivor.
        if (instance == this) instance = nullptr;
    }
};
Shared* Shared::instance = nullptr;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine member is already constructed when SetUp runs, so anything its construction
        // recorded is dropped here as well.
        journal.clear();
        Debug::ClearCaptured();
    }
    Engine engine;
};

TEST_F(EngineTest, FrameRunsStartUpdateFixedRoutinesLateInOrder) {
    struct Timed : Recorder {
        using Recorder::Recorder;
        void Start() override {
            Recorder::Start();
            StartCoroutine(Wait());
        }
        Routine Wait() {
            // Suspends until the following frame. The coroutine starts inside the first frame's
            // Start, so "routine" is missing from the first expected list and shows up in the
            // second, between Update and LateUpdate.
            co_await NextFrame{};
            journal.push_back("routine");
        }
    };
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Timed>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    // Start arrives with the first frame, not with AddComponent, which ran just Awake and
    // OnEnable. 0.02 s yields one FixedUpdate, placed after Update.
    engine.RunFrame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.FixedUpdate",
                                                 "a.LateUpdate"}));
    journal.clear();
    engine.RunFrame(0.01);  // not enough time for a fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "routine", "a.LateUpdate"}));
}

TEST_F(EngineTest, DestroyedObjectReadsEmptyAfterTheFrameAndTakesItsChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    auto* rec = child->AddComponent<Recorder>("c");
    // Raw pointers would dangle once the objects are gone; a handle can still be asked and then
    // tests false.
    Handle<GameObject> hp(parent), hc(child);
    Handle<Recorder> hr(rec);
    engine.RunFrame(1.0 / 60);
    Destroy(parent);
    EXPECT_TRUE(hp) << "destroy waits for the end of the frame";
    Destroy(parent);  // twice is harmless
    // This frame carries out the destroy. Only the parent was passed to Destroy, yet the child and
    // its component go with it.
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(journal.back(), "c.OnDestroy");
    EXPECT_EQ(engine.activeScene().rootObjects().size(), 0u);
}

TEST_F(EngineTest, InactiveObjectsWaitForAwakeAndDisableTheirBranch) {
    GameObject* root = GameObject::Create("root");
    GameObject* kid = GameObject::Create("kid", &root->transform());
    // Switched off before the component is added, so Awake is held back. Turning the root on later
    // runs Awake and OnEnable at once, with no frame in between.
    root->SetActive(false);
    kid->AddComponent<Recorder>("k");
    EXPECT_TRUE(journal.empty()) << "no Awake while the parent is inactive";
    root->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"k.Awake", "k.OnEnable"}));
    journal.clear();
    kid->SetActive(false);
    root->SetActive(false);  // the kid is already off; nothing more to say
    EXPECT_EQ(journal, (std::vector<std::string>{"k.OnDisable"}));
    EXPECT_TRUE(root->FindDescendant("kid") == kid);
    // The global search skips inactive objects unless its second argument is true, whereas
    // FindDescendant above finds the kid although it is off.
    EXPECT_FALSE(FindGameObject("kid"));
    EXPECT_EQ(FindGameObject("kid", true), kid);
}

TEST_F(EngineTest, TemplatesAreAwokenAfterTheirFieldsAreSet) {
    struct Configured : Behaviour {
        int value = 0;
        // Tells three outcomes apart: -1 means Awake did not run, 0 that it ran before the field
        // was set, 7 that it ran afterwards.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Prefab prefab{"Thing", [](GameObject& root) {
                      root.AddComponent<Configured>()->value = 7;
                      GameObject::Create("Inner", &root.transform());
                  }};
    GameObject* made = Instantiate(prefab, Vector3{2, 3, 0});
    EXPECT_EQ(made->name, "Thing(Clone)");
    EXPECT_EQ(made->GetComponent<Configured>()->seenInAwake, 7);
    EXPECT_EQ(made->transform().position(), (Vector3{2, 3, 0}));
    EXPECT_EQ(made->transform().GetChild(0)->name(), "Inner");
}

TEST_F(EngineTest, SharedInstanceSurvivesSceneLoadAndCopyDestroysItself) {
    Shared::instance = nullptr;
    // Both scenes share one builder, so loading B is bound to create a rival Shared next to the
    // surviving one.
    auto build = [] { GameObject::Create("owner")->AddComponent<Shared>(); };
    engine.RegisterScene("A", 0, build);
    engine.RegisterScene("B", 1, build);
    SceneManager::LoadScene("A");
    engine.RunFrame(1.0 / 60);
    Shared* first = Shared::instance;
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene(1);
    engine.RunFrame(1.0 / 60);
    // The copy asks for its own destruction in Awake, and destroys wait for the end of a frame, so
    // a second frame makes sure it is gone before roots are counted.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Shared::instance, first);
    EXPECT_EQ(engine.activeScene().name(), "B");
    EXPECT_EQ(engine.activeScene().rootObjects().size(), 0u) << "the copy destroyed itself";
    // The one root here is the first owner, moved by DontDestroyOnLoad, which is why scene B's
    // count does not include it.
    EXPECT_EQ(engine.persistentScene().rootObjects().size(), 1u);
}

TEST_F(EngineTest, ApplicationEventsReachActiveBehaviours) {
    struct Listener : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    auto* off = GameObject::Create("off")->AddComponent<Listener>();
    // This object was active when its component was added and is turned off afterwards, so
    // delivery has to look at the current activity.
    off->gameObject()->SetActive(false);
    engine.DeliverFocus(false);
    engine.DeliverPause(true);
    engine.DeliverQuit();
    EXPECT_EQ(l->seen, (std::vector<std::string>{"blur", "pause", "quit"}));
    EXPECT_TRUE(off->seen.empty());
}

TEST_F(EngineTest, WorldPositionFollowsParentScaleAndRotation) {
    GameObject* p = GameObject::Create("p");
    p->transform().localPosition = {10, 0, 0};
    p->transform().localScale = {2, 2, 1};
    p->transform().localEulerAngles = {0, 0, 90};
    GameObject* c = GameObject::Create("c", &p->transform());
    c->transform().localPosition = {1, 0, 0};
    Vector3 w = c->transform().position();
    // The child's (1,0,0) is scaled by 2 to (2,0,0), turned 90 degrees about z to (0,2,0), then
    // moved by the parent's (10,0,0) to (10,2,0). The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // Without a parent, local and world position coincide, so detaching has to rewrite
    // localPosition.y from 0 to 2.
    c->transform().SetParent(nullptr);
    EXPECT_NEAR(c->transform().localPosition.y, 2, 1e-4) << "world position stays";
}

}  // namespace
