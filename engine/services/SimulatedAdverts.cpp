// The simulated advert network: loads on game time, the full-screen advert with its countdown and
// skip button, and the listeners that hear about both on the main thread.
#include "engine/services/SimulatedAdverts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine {

namespace {

// Drawn over every canvas of the game, whatever order the scenes give theirs.
constexpr int kScreenSortingOrder = 30000;
constexpr Color kBackdropColour{0.05f, 0.05f, 0.08f, 0.96f};
constexpr Color kTextColour{1, 1, 1, 1};

// Calls the network every frame; it holds the network weakly, so a network gone first leaves
// an object that does nothing until it is destroyed with the engine.
class SimulatedAdvertRunner : public Behaviour {
public:
    // Set by EnsureRunner right after the component is added; an empty one is skipped.
    std::function<void()> tick;
    void Update() override {
        if (tick) tick();
    }
};

double Now() {
    return Time::timeAsDouble();
}

GameObject* Panel(GameObject& parent, const std::string& name, Vector2 size, Vector2 at) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetSize(size);
    rt->SetAnchoredPosition(at);
    return o;
}

Text* Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
            Vector2 size, Vector2 at) {
    GameObject* o = Panel(parent, name, size, at);
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = kTextColour;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

}  // namespace

// All that the network knows, shared by its methods, its runner and the skip button. An advert is
// on screen exactly while `showing` has a value; the screen handles only follow it and can be
// empty in the meantime, so code tests `showing` first.
struct SimulatedAdverts::State {
    Settings settings;
    bool initialized = false;
    std::string gameId;
    bool testMode = false;

    struct Placement {
        std::string id;
        bool ready = false;
        // Game time at which the load completes; it matters only while `ready` is false.
        double readyAt = 0;
    };
    std::vector<Placement> placements;

    std::optional<std::string> showing;
    double shownAt = 0;
    Handle<GameObject> screen;
    Handle<Text> countdown;
    Handle<GameObject> skipButton;

    // Keyed by a growing id, so listeners are called in the order they were added.
    std::map<int, AdvertListener> listeners;
    int nextListenerId = 1;
    Handle<GameObject> runner;

    Placement* Find(const std::string& id) {
        for (Placement& p : placements)
            if (p.id == id) return &p;
        return nullptr;
    }
    // A new placement starts its load at once: added at time 10 with a load of 3 seconds, it is
    // due at 13. The reference points into a vector and is good only until the next placement is
    // added.
    Placement& FindOrAdd(const std::string& id) {
        if (Placement* p = Find(id)) return *p;
        placements.push_back({id, false, Now() + settings.loadSeconds});
        return placements.back();
    }
};

namespace {

using StatePtr = std::shared_ptr<SimulatedAdverts::State>;

// Every answer reaches the listeners registered when it runs, in a later frame, like a real
// network's callbacks; a listener may add or remove listeners (itself too) from one.
void Deliver(const StatePtr& state, std::function<void(const AdvertListener&)> call) {
    // A queued answer must not keep the network alive, so it holds the state weakly and does
    // nothing if the network has gone by the time it runs.
    std::weak_ptr<SimulatedAdverts::State> weak = state;
    auto run = [weak, call = std::move(call)] {
        StatePtr s = weak.lock();
        if (!s) return;
        // The ids are collected first because a listener may change the map while it is being
        // called. One added during the round does not hear this answer, and one removed before its
        // turn is skipped by the lookup below.
        std::vector<int> ids;
        for (const auto& [id, listener] : s->listeners) ids.push_back(id);
        for (int id : ids) {
            auto it = s->listeners.find(id);
            if (it == s->listeners.end()) continue;
            // Called through a copy, so a listener that removes itself does not destroy the
            // function that is still running.
            AdvertListener listener = it->second;
            call(listener);
        }
    };
    // Without an engine there is no main-thread queue, so the listeners are called before Deliver
    // returns.
    if (Engine::Exists())
        Engine::Get().mainThread().Post(std::move(run));
    else
        run();
}

void TellReady(const StatePtr& state, const std::string& placementId) {
    Deliver(state, [placementId](const AdvertListener& l) {
        if (l.onReady) l.onReady(placementId);
    });
}

void TellFinished(const StatePtr& state, const std::string& placementId, ShowResult result) {
    Deliver(state, [placementId, result](const AdvertListener& l) {
        if (l.onFinish) l.onFinish(placementId, result);
    });
}

// Every advert that got on screen ends here, whether by the countdown, the skip button, a failure
// or EndAdvert. Clearing `showing` first makes a second call return at once, so an advert reports
// one result. Listeners are told last, when the screen is gone and the next load has been timed,
// so one that asks about the network sees the advert as over.
void FinishAdvert(const StatePtr& state, ShowResult result) {
    SimulatedAdverts::State& s = *state;
    if (!s.showing) return;
    const std::string placementId = *s.showing;
    s.showing.reset();
    if (GameObject* screen = s.screen.get()) Destroy(screen);
    s.screen.reset();
    s.countdown.reset();
    s.skipButton.reset();
    SimulatedAdverts::State::Placement& p = s.FindOrAdd(placementId);
    p.ready = false;
    p.readyAt = Now() + s.settings.loadSeconds;
    Debug::Log("Advert " + placementId + " ended: " + ShowResultName(result));
    TellFinished(state, placementId, result);
}

void TickState(const StatePtr& state);

// Called from Initialize, Show, AddListener and LoadNow, so a network made before the engine gets
// its runner at the first of these calls made once the engine exists. Further calls do nothing
// while the runner lives.
void EnsureRunner(const StatePtr& state) {
    if (!Engine::Exists() || state->runner) return;
    GameObject* o = GameObject::Create("SimulatedAdvertNetwork");
    DontDestroyOnLoad(o);
    std::weak_ptr<SimulatedAdverts::State> weak = state;
    o->AddComponent<SimulatedAdvertRunner>()->tick = [weak] {
        if (StatePtr s = weak.lock()) TickState(s);
    };
    state->runner = o;
}

// Rounds up, so a part of a second still counts: 14.2 shows as 15, 0.3 as 1, and anything at or
// below zero as 0.
int SecondsShown(double seconds) {
    return static_cast<int>(std::ceil(std::max(0.0, seconds)));
}

// Show calls this after it has set `showing` and `shownAt`. The countdown starts at its full
// length here, and TickState then keeps its text up to date.
void BuildScreen(const StatePtr& state) {
    SimulatedAdverts::State& s = *state;
    if (s.settings.updateTexts) s.settings.updateTexts(s.settings);
    GameObject* root = GameObject::Create(SimulatedAdverts::kScreenName);
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kScreenSortingOrder;
    RectTransform::Of(*root);

    // The backdrop takes every touch, so nothing under the advert can be pressed.
    GameObject* backdrop = GameObject::Create("AdvertBackdrop", &root->transform());
    RectTransform* rt = RectTransform::Of(*backdrop);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* image = backdrop->AddComponent<UIImage>();
    image->sprite.key = s.settings.backdropArt;
    image->color = kBackdropColour;
    image->raycastTarget = true;

    Label(*root, "AdvertHeadline", s.settings.headline, 72, {900, 120}, {0, 200});
    s.countdown =
        Label(*root, SimulatedAdverts::kCountdownName,
              std::to_string(SecondsShown(s.settings.advertSeconds)), 96, {300, 140}, {0, 0});

    GameObject* skip = Panel(*root, SimulatedAdverts::kSkipButtonName, {360, 130}, {0, -700});
    auto* skipImage = skip->AddComponent<UIImage>();
    skipImage->sprite.key = s.settings.skipButtonArt;
    auto* button = skip->AddComponent<Button>();
    button->targetGraphic = skipImage;
    Label(*skip, "AdvertSkipText", s.settings.skipText, 56, {360, 130}, {0, 0});
    std::weak_ptr<SimulatedAdverts::State> weak = state;
    button->onClick.AddListener([weak] {
        StatePtr st = weak.lock();
        // A press counts only while an advert is on screen and its skip button is visible; a press
        // that arrives after the advert has ended is ignored.
        if (st && st->showing && st->skipButton && st->skipButton->activeSelf())
            FinishAdvert(st, ShowResult::Skipped);
    });
    // Hidden until TickState finds that `skipAfterSeconds` have passed.
    skip->SetActive(false);
    s.skipButton = skip;
    s.screen = root;
}

// Moves the loads on first, then the advert on screen. It compares stored times with the present
// and adds nothing up, so calling it twice in a frame does no harm.
void TickState(const StatePtr& state) {
    SimulatedAdverts::State& s = *state;
    if (!s.initialized) return;
    const double now = Now();
    const bool online = Reachability::InternetReachable();
    for (SimulatedAdverts::State::Placement& p : s.placements) {
        // The advert on screen loads its successor only once it has ended.
        if (p.ready || (s.showing && *s.showing == p.id)) continue;
        if (!online) {
            // While offline the due time is pushed ahead on every tick. With a load of 3 seconds
            // and the last offline tick at 20, the placement becomes ready at the first tick from
            // 23 on.
            p.readyAt = now + s.settings.loadSeconds;  // the load starts over once back online
            continue;
        }
        if (now < p.readyAt) continue;
        p.ready = true;
        Debug::Log("Advert " + p.id + " loaded");
        TellReady(state, p.id);
    }
    if (!s.showing) return;
    // This comes before the time check, so losing the network on the very last tick gives Failed,
    // not Finished. A missing screen also ends the advert, either because something destroyed it
    // or because Show ran without an engine and built none.
    if (!online || !s.screen) {
        FinishAdvert(state, ShowResult::Failed);
        return;
    }
    // With the default 15 and 5 seconds, 5.2 seconds in there are 9.8 left: the countdown reads 10
    // and the skip button has appeared.
    const double elapsed = now - s.shownAt;
    if (elapsed >= s.settings.advertSeconds) {
        FinishAdvert(state, ShowResult::Finished);
        return;
    }
    if (s.countdown)
        s.countdown->text = std::to_string(SecondsShown(s.settings.advertSeconds - elapsed));
    if (elapsed >= s.settings.skipAfterSeconds && s.skipButton && !s.skipButton->activeSelf())
        s.skipButton->SetActive(true);
}

}  // namespace

SimulatedAdverts::SimulatedAdverts() : SimulatedAdverts(Settings{}) {}

SimulatedAdverts::SimulatedAdverts(Settings settings) : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
}

SimulatedAdverts::~SimulatedAdverts() {
    // With no engine running its objects are gone already.
    if (!Engine::Exists()) return;
    // Both objects were kept across scene loads, so a scene change would not remove them. An
    // advert still on screen goes without a result being sent.
    if (GameObject* screen = state_->screen.get()) Destroy(screen);
    if (GameObject* runner = state_->runner.get()) Destroy(runner);
}

void SimulatedAdverts::Initialize(const std::string& gameId, bool testMode) {
    EnsureRunner(state_);
    // The runner is ensured before this return, so a repeated call can still create it; the game
    // id and test mode of the first call stay.
    if (state_->initialized) return;
    state_->initialized = true;
    state_->gameId = gameId;
    state_->testMode = testMode;
    for (const std::string& id : state_->settings.placements) state_->FindOrAdd(id);
    // Also restarts the wait of placements added before initialising. One that LoadNow has already
    // made ready stays ready.
    for (State::Placement& p : state_->placements) p.readyAt = Now() + state_->settings.loadSeconds;
}

bool SimulatedAdverts::IsInitialized() const {
    return state_->initialized;
}

bool SimulatedAdverts::IsReady(const std::string& placementId) const {
    if (!state_->initialized) return false;
    const State::Placement* p = state_->Find(placementId);
    return p && p->ready;
}

void SimulatedAdverts::Show(const std::string& placementId) {
    EnsureRunner(state_);
    State& s = *state_;
    State::Placement* p = s.Find(placementId);
    // The first reason that applies is the one logged. The null check on `p` has to stand before
    // the use of `p->ready`. A refused Show leaves the placement and any advert on screen as they
    // were, and answers with Failed.
    const char* refusal = !s.initialized                       ? "the network is not initialised"
                          : s.showing                          ? "another advert is on screen"
                          : !p || !p->ready                    ? "no advert is loaded"
                          : !Reachability::InternetReachable() ? "the device is offline"
                                                               : nullptr;
    if (refusal) {
        Debug::Log("Advert " + placementId + " cannot be shown: " + refusal);
        TellFinished(state_, placementId, ShowResult::Failed);
        return;
    }
    // One load pays for one showing; FinishAdvert starts the next.
    p->ready = false;
    s.showing = placementId;
    s.shownAt = Now();
    if (Engine::Exists()) BuildScreen(state_);
    Debug::Log("Advert " + placementId + " shown");
    Deliver(state_, [placementId](const AdvertListener& l) {
        if (l.onStart) l.onStart(placementId);
    });
}

int SimulatedAdverts::AddListener(AdvertListener listener) {
    EnsureRunner(state_);
    const int id = state_->nextListenerId++;
    state_->listeners.emplace(id, std::move(listener));
    return id;
}

// An unknown id is ignored. Answers already queued look listeners up when they run, so a removed
// one no longer hears them.
void SimulatedAdverts::RemoveListener(int id) {
    state_->listeners.erase(id);
}

const SimulatedAdverts::Settings& SimulatedAdverts::settings() const {
    return state_->settings;
}
const std::string& SimulatedAdverts::gameId() const {
    return state_->gameId;
}
std::optional<std::string> SimulatedAdverts::showing() const {
    return state_->showing;
}
// The exact remainder, not rounded up like the countdown text, and 0 when no advert is on screen.
double SimulatedAdverts::SecondsLeft() const {
    if (!state_->showing) return 0;
    return std::max(0.0, state_->settings.advertSeconds - (Now() - state_->shownAt));
}
bool SimulatedAdverts::SkipShown() const {
    return state_->skipButton && state_->skipButton->activeSelf();
}

// Checks neither the network nor initialisation, though IsReady still says false until Initialize
// has run. A placement that is already ready is not announced twice.
void SimulatedAdverts::LoadNow(const std::string& placementId) {
    EnsureRunner(state_);
    State::Placement& p = state_->FindOrAdd(placementId);
    if (p.ready) return;
    p.ready = true;
    TellReady(state_, placementId);
}

bool SimulatedAdverts::EndAdvert(ShowResult result) {
    if (!state_->showing) return false;
    FinishAdvert(state_, result);
    return true;
}

void SimulatedAdverts::Tick() {
    TickState(state_);
}

}  // namespace engine
