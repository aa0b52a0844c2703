// World values of transforms, which are kept between changes: after any change of local values,
// of a parent's or of the tree, every transform reports to the bit what working them out afresh
// from the local values gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The world values straight from the local values, through every parent, in the order the
// engine has always worked them out.
Vector3 Turned(Vector3 v, float degrees) {
    // Not merely a shortcut: going through the sum with a sine of 0 can turn a -0 into +0, which
    // the bitwise comparison below would report as a difference.
    if (degrees == 0) return v;
    const float k = 3.14159265358979f / 180.0f;
    float c = std::cos(degrees * k), s = std::sin(degrees * k);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// Scales, turns and then shifts the point into the parent's space, and repeats that up to the
// root. For leaf under other: (0.33, -0.21) scaled by (2, 0.5) is (0.66, -0.105), turned by 90
// degrees about (0.105, 0.66), and shifted by (-3.1, 0.6) about (-2.995, 1.26). The order must
// stay as it is, since another one rounds differently.
Vector3 Placed(const Transform* t, Vector3 local) {
    Vector3 p = Turned(Vector3::Scale(local, t->localScale), t->localEulerAngles.z) +
                Vector3(t->localPosition);
    return t->parent() ? Placed(t->parent(), p) : p;
}
struct World {
    Vector3 position, scale;
    float turn = 0;
};
// The position starts from the local position, so a transform's own scale and turn have no part in
// where it stands. Scale and turn are gathered from the child outwards: finger adds up 5.5 - 71 +
// 33.3 + 12.5, about -19.7 degrees. Adding from the root inwards could differ in the last bit.
World Afresh(const Transform& t) {
    World w;
    w.position = t.parent() ? Placed(t.parent(), t.localPosition) : Vector3(t.localPosition);
    w.scale = t.localScale;
    w.turn = t.localEulerAngles.z;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        w.scale = Vector3::Scale(w.scale, p->localScale);
        w.turn += p->localEulerAngles.z;
    }
    return w;
}
// Compares bytes rather than values, so 0 and -0 count as different and a NaN matches itself when
// its bits are the same.
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Transforms : public ::testing::Test {
protected:
    // root -> arm -> hand -> finger, and a second tree other -> leaf; every one moved, turned
    // and scaled, so that rounding shows any difference in order.
    void SetUp() override {
        root = Make("root", nullptr, {1.25f, -2.5f, 0}, 12.5f, {1.5f, 1.5f, 1});
        arm = Make("arm", root, {0.3f, 0.7f, 0}, 33.3f, {0.8f, 1.2f, 1});
        hand = Make("hand", arm, {-0.45f, 0.15f, 0.1f}, -71.0f, {1.1f, 0.9f, 1});
        finger = Make("finger", hand, {0.2f, 0.05f, 0}, 5.5f, {0.7f, 0.7f, 1});
        other = Make("other", nullptr, {-3.1f, 0.6f, 0}, 90.0f, {2, 0.5f, 1});
        leaf = Make("leaf", other, {0.33f, -0.21f, 0}, 0, {1, 1, 1});
    }
    Transform* Make(const std::string& name, Transform* parent, Vector3 at, float turn,
                    Vector3 scale) {
        // The object is created under its parent first and given its values afterwards, so they
        // are plain local values that no change of parent has converted.
        Transform& t = GameObject::Create(name, parent)->transform();
        t.localPosition = at;
        t.localEulerAngles = {0, 0, turn};
        t.localScale = scale;
        return &t;
    }
    // Every live transform's kept world values against the values worked out afresh.
    void ExpectAllCurrent() {
        for (Transform* t : {root, arm, hand, finger, other, leaf, extra}) {
            // extra is null until the last change of the first test makes it, and the second test
            // nulls the transforms it destroys.
            if (!t) continue;
            SCOPED_TRACE(t->gameObject()->name);
            const World w = Afresh(*t);
            EXPECT_TRUE(SameBits(t->position(), w.position));
            EXPECT_TRUE(SameBits(t->lossyScale(), w.scale));
            EXPECT_TRUE(SameBits(t->WorldRotationZ(), w.turn));
        }
    }

    // As a member, the engine exists before SetUp creates any object and outlives the test body.
    // The pointers below do not own what they point to.
    Engine engine;
    Transform *root = nullptr, *arm = nullptr, *hand = nullptr, *finger = nullptr,
              *other = nullptr, *leaf = nullptr, *extra = nullptr;
};

TEST_F(Transforms, EveryChangeGivesTheValuesWorkedOutAfresh) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on one another and must stay in this order. For example, the hand goes
    // under the leaf before the other tree's root turns, so that turn has to pass through leaf and
    // hand to reach the finger.
    const Change changes[] = {
        {"the leaf moves", [&] { finger->localPosition = {0.5f, -0.25f, 0}; }},
        {"the leaf moves along one axis", [&] { finger->localPosition.x += 0.125f; }},
        {"the leaf turns", [&] { finger->localEulerAngles.z = 47.0f; }},
        {"the leaf grows along one axis", [&] { finger->localScale.y *= 1.75f; }},
        {"the root moves", [&] { root->localPosition.y = 4.0f; }},
        {"the root moves by a vector", [&] { root->localPosition += Vector3(0.1f, 0.2f, 0); }},
        {"a middle parent turns", [&] { arm->localEulerAngles = {0, 0, -128.0f}; }},
        {"a middle parent shrinks", [&] { hand->localScale = {0.6f, 1.3f, 1}; }},
        {"the root shrinks along one axis", [&] { root->localScale.x = 0.5f; }},
        {"a local value copied from another transform's",
         [&] { hand->localPosition = leaf->localPosition; }},
        {"the leaf is placed in the world", [&] { finger->SetPosition({2.0f, 1.0f, 0}); }},
        {"the hand moves to the other tree, staying where it is",
         [&] { hand->SetParent(other, true); }},
        {"the hand moves back, keeping its local values",
         [&] { hand->SetParent(arm, false); }},
        {"the hand becomes a root", [&] { hand->SetParent(nullptr); }},
        {"the hand goes under the leaf", [&] { hand->SetParent(leaf); }},
        {"the other tree's root turns, the hand and finger under it",
         [&] { other->localEulerAngles.z = 15.0f; }},
        {"a new child under the finger",
         [&] { extra = Make("new", finger, {0.1f, 0.1f, 0}, 10, {1, 2, 1}); }},
    };
    // Reading everything once before the first change means there are kept values that could go
    // stale; each later check does the same for the change after it.
    ExpectAllCurrent();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        ExpectAllCurrent();
    }
}

TEST_F(Transforms, ChildrenOfADestroyedParentThatMovedAwayKeepCurrentValues) {
    ExpectAllCurrent();
    // The finger leaves the hand before the arm is destroyed, so it survives while the hand goes
    // with the arm.
    finger->SetParent(leaf, false);
    ExpectAllCurrent();
    Destroy(arm->gameObject());
    engine.RunFrame(1.0 / 60);
    // ExpectAllCurrent reads through every pointer that is not null, so these must be cleared
    // before it runs again.
    arm = hand = nullptr;  // gone with it
    ExpectAllCurrent();
    // The finger now hangs from other through leaf, so this move must reach it although its
    // earlier parents are gone.
    other->localPosition.x = 7.5f;
    ExpectAllCurrent();
}

}  // namespace
