// How a callback ends: connections, and a receiver's lifetime and its guarded callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/services/Adverts.h"
#include "engine/ui/Event.h"

using namespace engine;

namespace {

// A receiver on the heap: once it is freed, a listener that still reached it would write freed
// memory, which the sanitizer build reports.
struct Receiver {
    std::vector<int> heard;
    // Declared after heard so that it is destroyed first: members go in reverse order, and the
    // connections end while heard still exists.
    Lifetime lifetime;
};

// Every source that hands out connections: the listener hears while connected and not after.
TEST(Connection, EachSourceStopsCallingOnceItsConnectionEnds) {
    struct Source {
        const char* name;
        // Type-erased so that sources with different listener signatures share one loop; the log
        // and advert entries wrap the plain callback and drop the argument they receive.
        std::function<Connection(std::function<void()>)> connect;
        std::function<void()> fire;
    };
    Event<> event;
    ScriptedAdverts adverts;
    // Installs a pointer to a local object. The checks below are EXPECTs, which do not return
    // early, so the reset to nullptr at the end is reached before adverts goes out of scope.
    Adverts::Use(&adverts);
    const std::vector<Source> sources = {
        {"event", [&](auto f) { return event.Connect(f); }, [&] { event.Invoke(); }},
        {"log", [](auto f) { return Debug::Connect([f](const LogEntry&) { f(); }); },
         [] { Debug::Log("a line"); }},
        {"adverts",
         [](auto f) {
             AdvertListener l;
             l.onReady = [f](const std::string&) { f(); };
             return Adverts::Connect(l);
         },
         [&] { adverts.MakeReady("video"); }},
    };
    for (const Source& s : sources) {
        int calls = 0;
        Connection c = s.connect([&] { ++calls; });
        s.fire();
        EXPECT_EQ(calls, 1) << s.name;
        c.Disconnect();
        EXPECT_FALSE(c.connected()) << s.name;
        s.fire();
        EXPECT_EQ(calls, 1) << s.name << ": heard after its connection ended";
    }
    EXPECT_EQ(event.GetListenerCount(), 0);
    Adverts::Use(nullptr);
}

TEST(Connection, MovingKeepsOneLinkAndAssigningOverEndsTheOldOne) {
    Event<int> e;
    std::vector<int> heard;
    Connection a = e.Connect([&](int v) { heard.push_back(v); });
    Connection b = std::move(a);
    EXPECT_FALSE(a.connected());
    e.Invoke(1);
    // Invoke(2) then adds only 2 * 10 = 20; a surviving first listener would have added a plain 2
    // as well.
    b = e.Connect([&](int v) { heard.push_back(v * 10); });  // the first listener goes
    e.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 20}));
    EXPECT_EQ(e.GetListenerCount(), 1);
}

TEST(Connection, ReceiverDestroyedByAnEarlierListenerIsNotCalledInTheSameInvoke) {
    Event<int> e;
    auto receiver = std::make_unique<Receiver>();
    Receiver* r = receiver.get();
    // Added before the receiver's own listener so that it runs first and frees the receiver in the
    // middle of the Invoke.
    e.AddListener([&](int) { receiver.reset(); });
    r->lifetime.Connect(e, [r](int v) { r->heard.push_back(v); });
    e.Invoke(1);
    EXPECT_EQ(receiver, nullptr);
    // The one left is the destroying listener, which was added directly and belongs to no
    // lifetime.
    EXPECT_EQ(e.GetListenerCount(), 1);
    e.Invoke(2);  // nothing left to reach the freed receiver
}

TEST(Connection, ListenerMayEndItsOwnConnectionWhileItRuns) {
    Event<> e;
    int calls = 0;
    // Declared ahead of the Connect call because the closure captures it by reference; the
    // assignment is complete before Invoke runs the closure.
    Connection c;
    c = e.Connect([&] {
        ++calls;
        c.Disconnect();  // the running listener's closure must outlive this
        ++calls;
    });
    e.Invoke();
    e.Invoke();
    // Both increments come from the first Invoke: the code after Disconnect still runs, and the
    // second Invoke finds no listener.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(e.GetListenerCount(), 0);
}

TEST(Connection, EndingAfterTheEventIsGoneIsHarmless) {
    Connection c;
    {
        // The inner scope destroys the event while c still holds a connection to it.
        Event<> e;
        c = e.Connect([] {});
    }
    c.Disconnect();
    EXPECT_FALSE(c.connected());
}

TEST(Connection, RemovalByIdStillWaitsForTheNextInvoke) {
    Event<> e;
    std::vector<std::string> heard;
    // Captured by reference before it has its real value; AddListener fills it in below, before
    // the first Invoke reads it.
    Event<>::ListenerId second = 0;
    e.AddListener([&] {
        heard.push_back("first");
        e.RemoveListener(second);
    });
    second = e.AddListener([&] { heard.push_back("second"); });
    e.Invoke();
    e.Invoke();
    // In the first Invoke "second" is still heard although its id has just been removed; in the
    // next one only "first" is left. Disconnecting a Connection differs: it takes effect within
    // the running Invoke.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(Connection, MovedEventKeepsItsConnectionsAndTheOneLeftBehindStillWorks) {
    Event<> first;
    int calls = 0;
    Connection c = first.Connect([&] { ++calls; });
    Event<> second = std::move(first);
    second.Invoke();
    first.AddListener([&] { calls += 10; });  // the moved-from event is an empty, usable one
    first.Invoke();
    c.Disconnect();
    second.Invoke();
    // The moved listener adds 1 through second, the new one adds 10 through first, and after
    // c.Disconnect() the last Invoke adds nothing: c followed its listener into second.
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(second.GetListenerCount(), 0);
}

TEST(Connection, CopyOfAnEventHasTheListenersAndConnectionsEndTheOriginal) {
    Event<> original;
    int calls = 0;
    Connection c = original.Connect([&] { ++calls; });
    Event<> copy = original;
    copy.Invoke();
    EXPECT_EQ(calls, 1);
    c.Disconnect();
    original.Invoke();
    copy.Invoke();  // the listener's receiver may be gone: the copy drops it too
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(original.GetListenerCount(), 0);
}

TEST(Lifetime, EndRemovesEveryConnectionAndDropsEveryGuardedCallback) {
    Event<> e;
    MainThreadQueue queue;
    auto receiver = std::make_unique<Receiver>();
    Receiver* r = receiver.get();
    r->lifetime.Connect(e, [r] { r->heard.push_back(1); });
    r->lifetime.Connect(e, [r] { r->heard.push_back(2); });
    queue.Post(r->lifetime.Guard([r] { r->heard.push_back(3); }));
    // A guarded callback keeps its parameters, so it can stand wherever the plain one could, here
    // as a function taking an int.
    std::function<void(int)> later = r->lifetime.Guard([r](int v) { r->heard.push_back(v); });
    e.Invoke();
    later(4);
    // The 3 is absent because the queue has not been drained yet, not because the guard dropped
    // it.
    EXPECT_EQ(r->heard, (std::vector<int>{1, 2, 4}));
    receiver.reset();
    EXPECT_EQ(e.GetListenerCount(), 0);
    e.Invoke();
    queue.Drain();  // the posted result arrives after its receiver is gone
    // The closure's r now dangles, so the guard must stop the call before the body runs; heard is
    // gone too and cannot be checked.
    later(5);
}

TEST(Lifetime, WhatItIsGivenAfterItEndedEndsAtOnce) {
    Event<> e;
    Lifetime lifetime;
    // Ending is final: a later Connect or Guard does not revive the lifetime, so late
    // registrations cannot outlive their receiver.
    lifetime.End();
    int calls = 0;
    lifetime.Connect(e, [&] { ++calls; });
    auto guarded = lifetime.Guard([&] { ++calls; });
    e.Invoke();
    guarded();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.GetListenerCount(), 0);
    EXPECT_EQ(lifetime.ConnectionCount(), 0u);
}

// ---- A behaviour's own lifetime ----

struct Broadcaster : Behaviour {
    Event<int> changed;
};

struct Follower : Behaviour {
    // Points at a vector owned by the caller, so what was heard can still be read after the
    // follower is destroyed.
    std::vector<int>* heard = nullptr;
    void Follow(Broadcaster& b, MainThreadQueue& queue) {
        lifetime().Connect(b.changed, [this](int v) { heard->push_back(v); });
        // The -1 marks the posted result, which tells it apart from the values sent through
        // changed.
        queue.Post(lifetime().Guard([this] { heard->push_back(-1); }));
    }
};

TEST(Lifetime, DestroyedBehaviourHearsNothingMoreWithNoBookkeepingOfItsOwn) {
    Engine engine;
    MainThreadQueue queue;
    std::vector<int> heard;
    auto* broadcaster = GameObject::Create("speaker")->AddComponent<Broadcaster>();
    GameObject* listener = GameObject::Create("listener");
    auto* follower = listener->AddComponent<Follower>();
    follower->heard = &heard;
    follower->Follow(*broadcaster, queue);
    broadcaster->changed.Invoke(1);
    Destroy(listener);
    // The checks wait until a frame has run, so they do not rely on Destroy acting at once.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(broadcaster->changed.GetListenerCount(), 0);
    broadcaster->changed.Invoke(2);
    queue.Drain();
    // The 2 was sent and the -1 drained after the follower had gone, so only the first value
    // remains.
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

}  // namespace
