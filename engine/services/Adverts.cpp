// The advertising facade, its idle stand-in and the scripted service.
#include "engine/services/Adverts.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/InstanceSlot.h"

namespace engine {

const char* ShowResultName(ShowResult result) {
    // There is no default case, so compilers that check enum switches can point out a new
    // enumerator; a value outside the enum falls through to "failed" below.
    switch (result) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "failed";
}

// ---- The facade ----

namespace {
using AdvertsSlot = InstanceSlot<AdvertService>;

// With no service installed the game still gets answers: never ready, and a Show fails.
ScriptedAdverts& Idle() {
    // Built on first use and shared by every facade call made while nothing is installed.
    // Listeners added in that time stay in this object's list and are not carried over to a
    // service installed later.
    static ScriptedAdverts idle;
    return idle;
}
}  // namespace

AdvertService::~AdvertService() {
    AdvertsSlot::Release(this);
}

void Adverts::Use(AdvertService* service) {
    AdvertsSlot::Use(service);
}
AdvertService& Adverts::Current() {
    AdvertService* installed = AdvertsSlot::Current();
    // Looked up afresh on each facade call, so a reference kept across a Use may no longer be the
    // service in use.
    return installed ? *installed : Idle();
}
void Adverts::Initialize(const std::string& gameId, bool testMode) {
    Current().Initialize(gameId, testMode);
}
bool Adverts::IsInitialized() {
    return Current().IsInitialized();
}
bool Adverts::IsReady(const std::string& placementId) {
    return Current().IsReady(placementId);
}
void Adverts::Show(const std::string& placementId) {
    Current().Show(placementId);
}
int Adverts::AddListener(AdvertListener listener) {
    return Current().AddListener(std::move(listener));
}
void Adverts::RemoveListener(int id) {
    Current().RemoveListener(id);
}
Connection Adverts::Connect(AdvertListener listener) {
    const int id = AddListener(std::move(listener));
    return Connection([id] { RemoveListener(id); });
}

// ---- The scripted service ----

struct ScriptedAdverts::Listeners {
    // Ids only grow within a list, so the map's ascending order is also the order of registration,
    // and listeners are called in that order.
    std::map<int, AdvertListener> byId;
    int nextId = 1;
};

ScriptedAdverts::ScriptedAdverts() : listeners_(std::make_shared<Listeners>()) {}

ScriptedAdverts::~ScriptedAdverts() = default;

void ScriptedAdverts::Initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
}

bool ScriptedAdverts::IsReady(const std::string& placementId) const {
    return initialized_ && std::find(ready_.begin(), ready_.end(), placementId) != ready_.end();
}

void ScriptedAdverts::Show(const std::string& placementId) {
    // A refused Show changes no state. With "a" showing and "b" ready, Show("b") reports Failed
    // for "b", which stays ready, while "a" goes on showing and showCount_ is unchanged.
    if (!IsReady(placementId) || showing_) {
        Deliver([placementId](const AdvertListener& l) {
            if (l.onFinish) l.onFinish(placementId, ShowResult::Failed);
        });
        return;
    }
    // IsReady has just found the placement, so find cannot return end() here, and MakeReady keeps
    // at most one entry per placement, so one erase uses it up.
    ready_.erase(std::find(ready_.begin(), ready_.end(), placementId));
    showing_ = placementId;
    ++showCount_;
    Deliver([placementId](const AdvertListener& l) {
        if (l.onStart) l.onStart(placementId);
    });
}

int ScriptedAdverts::AddListener(AdvertListener listener) {
    int id = listeners_->nextId++;
    listeners_->byId.emplace(id, std::move(listener));
    return id;
}

void ScriptedAdverts::RemoveListener(int id) {
    listeners_->byId.erase(id);
}

int ScriptedAdverts::listenerCount() const {
    return static_cast<int>(listeners_->byId.size());
}

void ScriptedAdverts::MakeReady(const std::string& placementId) {
    // A placement is listed once however often it is made ready, but listeners are told each time.
    // One made ready before Initialize is kept, though IsReady stays false until then.
    if (std::find(ready_.begin(), ready_.end(), placementId) == ready_.end())
        ready_.push_back(placementId);
    Deliver([placementId](const AdvertListener& l) {
        if (l.onReady) l.onReady(placementId);
    });
}

bool ScriptedAdverts::Finish(ShowResult result) {
    if (!showing_) return false;
    // Copied out because reset() destroys the stored string. Clearing showing_ before delivering
    // lets an onFinish listener show the next advert at once, even when delivery is immediate.
    std::string placementId = *showing_;
    showing_.reset();
    Deliver([placementId, result](const AdvertListener& l) {
        if (l.onFinish) l.onFinish(placementId, result);
    });
    return true;
}

void ScriptedAdverts::Reset() {
    initialized_ = false;
    gameId_.clear();
    testMode_ = false;
    ready_.clear();
    showing_.reset();
    showCount_ = 0;
    // Deliveries still queued belong to the old list and now reach no one.
    listeners_ = std::make_shared<Listeners>();
}

void ScriptedAdverts::Deliver(std::function<void(const AdvertListener&)> call) {
    // The task captures the list weakly and not `this`, so it never touches a service that may be
    // gone by the time it runs.
    std::weak_ptr<Listeners> weak = listeners_;
    auto run = [weak, call = std::move(call)] {
        // Holding the list for the whole walk keeps it alive even if a callback resets or destroys
        // the service.
        std::shared_ptr<Listeners> list = weak.lock();
        if (!list) return;
        // A copy of the ids, so that a listener that removes itself or adds another does not
        // disturb the walk; a listener removed by an earlier one in this walk is skipped.
        std::vector<int> ids;
        for (const auto& [id, listener] : list->byId) ids.push_back(id);
        // With ids 1, 2 and 3, if listener 1 removes 2 and adds 4, this walk calls 1 and 3; 4
        // first hears the next delivery.
        for (int id : ids) {
            auto it = list->byId.find(id);
            if (it == list->byId.end()) continue;
            AdvertListener listener = it->second;  // the callback may remove its own entry
            call(listener);
        }
    };
    if (Engine::Exists())
        Engine::Get().mainThread().Post(std::move(run));
    else
        run();
}

}  // namespace engine
