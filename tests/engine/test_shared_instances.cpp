// Shared single instances: slots installed from outside, and the game's shared components.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SharedInstance.h"

using namespace engine;

namespace {

// An empty type is enough, because the test only looks at which address the slot holds. It is a
// separate type from Machine below, so the two tests work on different slots.
struct Service {};

TEST(InstanceSlot, ScopeInstallsForItsLifetimeAndLeavesAReplacementInPlace) {
    using Slot = InstanceSlot<Service>;
    Service a, b;
    EXPECT_EQ(Slot::Current(), nullptr);
    {
        Slot::Scope scope(&a);
        EXPECT_EQ(Slot::Current(), &a);
        Slot::Use(&b);  // a driver swapping the service while the first is installed
        EXPECT_EQ(Slot::Current(), &b);
    }
    EXPECT_EQ(Slot::Current(), &b) << "the scope clears only its own instance";
    // Slot b was installed with Use, so no scope will clear it; without this call the slot would
    // go on pointing at a local after the test returns.
    Slot::Release(&b);
    EXPECT_EQ(Slot::Current(), nullptr);
}

struct Machine {};

TEST(InstanceSlot, RefusedSecondInstallThrowsAndKeepsTheFirst) {
    using Slot = InstanceSlot<Machine, SecondInstall::Refuse>;
    Machine first, second;
    Slot::Scope scope(&first);
    // The temporary's constructor throws, so its destructor never runs and has no chance to touch
    // the slot that the first scope holds.
    EXPECT_THROW(Slot::Scope(&second, "only one machine"), std::logic_error);
    EXPECT_EQ(Slot::Current(), &first);
    Slot::Use(&first);  // installing the same one again is no second one
    EXPECT_EQ(Slot::Current(), &first);
}

TEST(InstanceSlot, SecondEngineIsRefusedWithTheReason) {
    Engine engine;
    try {
        Engine other;
        // Reached only if the constructor above did not throw.
        FAIL() << "a second engine was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "only one engine may run at a time");
    }
    EXPECT_EQ(&Engine::Get(), &engine);
}

struct Single : Behaviour {
    static Single* instance;
    // The first object to wake takes the pointer. A later one finds it taken, and the claim
    // destroys that later object instead of replacing the first.
    void Awake() override { ClaimSharedInstance(instance, this); }
    void OnDestroy() override { ReleaseSharedInstance(instance, this); }
};
Single* Single::instance = nullptr;

TEST(SharedInstance, FirstIsKeptACopyDestroysItselfAndTheEndOfTheFirstClearsIt) {
    Engine engine;
    GameObject* first = GameObject::Create("first");
    first->AddComponent<Single>();
    Single* kept = Single::instance;
    ASSERT_NE(kept, nullptr);
    GameObject::Create("copy")->AddComponent<Single>();
    // The copy's end is checked only after a frame has run, as is the first's below.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Single::instance, kept);
    EXPECT_EQ(engine.activeScene().rootObjects().size(), 0u) << "the copy destroyed itself";
    EXPECT_EQ(engine.persistentScene().rootObjects().size(), 1u) << "the first survives loads";
    Destroy(first);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Single::instance, nullptr);
}

}  // namespace
