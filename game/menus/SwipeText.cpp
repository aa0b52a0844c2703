// The notice label's eased moves in and out.
#include "game/menus/SwipeText.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"

using namespace engine;

void SwipeText::Start() {
    // Taken before the first move, because HoldThenLeave mirrors this x to find the way out.
    startPosition = transform().localPosition;
    Vector3 target = destination ? destination->transform().localPosition
                                 : Vector3{0, startPosition.y, startPosition.z};
    Debug::Log("(" + FormatFixed(target.x, 1) + ", " + FormatFixed(target.y, 1) + ", " +
               FormatFixed(target.z, 1) + ")");
    StartCoroutine(Move(target, textMoveTime, true));
}

void SwipeText::Update() {
    if (!reachedCenter) return;
    // Cleared at once so that each arrival starts a single hold; otherwise every frame would start
    // another.
    reachedCenter = false;
    StartCoroutine(HoldThenLeave());
}

// Slides from the present position to target, then either reports the arrival or switches the
// label off. A duration of zero skips the loop and places the label directly.
Routine SwipeText::Move(Vector3 target, float duration, bool toCentre) {
    const Vector3 start = transform().localPosition;
    for (float t = 0; t < duration; t += Time::deltaTime()) {
        const float e = easeCurve ? easeCurve(t / duration) : t / duration;
        transform().localPosition = start + (target - start) * e;
        co_await NextFrame{};
    }
    transform().localPosition = target;
    if (toCentre)
        reachedCenter = true;
    else
        gameObject()->SetActive(false);
}

Routine SwipeText::HoldThenLeave() {
    co_await WaitForSeconds(holdTimer);
    const Vector3 at = transform().localPosition;
    // The exit lies at the negated starting x: a label that came from -900 leaves towards 900, at
    // the height it held.
    StartCoroutine(Move({-startPosition.x, at.y, at.z}, textMoveTime, false));
}
