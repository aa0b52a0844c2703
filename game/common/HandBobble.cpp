// The hands' moves and their start-up positions.
#include "game/common/HandBobble.h"

#include "engine/core/Time.h"

using namespace engine;

// Moves a hand back and forth between two local positions. Bob, called each frame, starts a MoveTo
// when the hand rests on one end, and `moving` blocks further starts until that routine ends. The
// two plain hands take both ends from where they stand at start-up.
void HandBobble::Bob(bool xOnly) {
    if (moving) return;
    const Vector3 p = transform().localPosition;
    const bool atStart = xOnly ? p.x == startPosition.x : p == startPosition;
    const bool atEnd = xOnly ? p.x == endPosition.x : p == endPosition;
    if (atStart) {
        moving = true;
        StartCoroutine(MoveTo(endPosition, false));
    } else if (atEnd) {
        moving = true;
        StartCoroutine(MoveTo(startPosition, true));
    }
}

Routine HandBobble::MoveTo(Vector3 target, bool toStart) {
    const Vector3 from = transform().localPosition;
    for (float t = 0; t < 1; t += Time::deltaTime() / moveTimer) {
        transform().localPosition = Vector3::Lerp(from, target, t);
        co_await NextFrame{};
    }
    // The loop leaves off with t below 1, and Bob compares positions with ==, so the hand must
    // land exactly here.
    transform().localPosition = target;
    moving = false;
    if (toStart) ReturnedToStart();
}

void HandBobble1::Start() {
    startPosition = transform().localPosition;
    endPosition = startPosition - Vector3{0, kDrop, 0};
}

void HandBobble1::Update() {
    Bob();
}

void HandBobble2::Start() {
    StartCoroutine(TakePositionsSoon());
}

Routine HandBobble2::TakePositionsSoon() {
    co_await WaitForSeconds(0.4);
    startPosition = transform().localPosition;
    endPosition = startPosition - Vector3{kShift, 0, 0};
    // Set since the constructor, so that Bob did nothing before both ends were known.
    moving = false;
}

void HandBobble2::Update() {
    Bob(true);
}
