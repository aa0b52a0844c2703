// One routine per leaf: a random starting turn, then position and turn eased together.
#include "game/common/LeafMovement.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

// Starts one Drift routine for each leaf that has its object and both markers, and moves and turns
// it by the same eased fraction over `duration` seconds.
void LeafMovement::Start() {
    for (const Leaf& l : leafs) {
        if (!l.leaf || !l.start || !l.end) continue;
        StartCoroutine(Drift(l, l.start->transform().position(), l.end->transform().position()));
    }
}

Routine LeafMovement::Drift(Leaf l, Vector3 from, Vector3 to) {
    const float a = static_cast<float>(Random::Range(0, 360));
    if (!l.leaf) co_return;
    l.leaf->transform().localEulerAngles.z = a;
    for (float t = 0; t < l.duration; t += Time::deltaTime()) {
        if (!l.leaf) co_return;
        const float linear = t / l.duration;
        const float e = l.ease ? l.ease(linear) : linear;
        l.leaf->transform().SetPosition(from + (to - from) * e);
        // With a = 90 and degrees = 360, an eased value of 0.5 gives 270.
        l.leaf->transform().localEulerAngles.z = a + l.degrees * e;
        co_await NextFrame{};
    }
    if (!l.leaf) co_return;
    // The end turn and position are written outright, so they hold even if the curve does not end
    // at 1.
    l.leaf->transform().localEulerAngles.z = a + l.degrees;
    l.leaf->transform().SetPosition(to);
}
