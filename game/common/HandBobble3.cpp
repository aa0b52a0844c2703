// The helping hand's three bobs and its fades.
#include "game/common/HandBobble3.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

using namespace engine;

// Runs the helping hand. TurnOnHelpingHand sets `on` and fades the image in, Update bobs while
// `on` holds, and ReturnedToStart counts the finished round trips; at `totalBobbles` it clears the
// count, turns the hand off and fades it out.
void HandBobble3::Start() {
    startPosition = transform().localPosition;
    endPosition = startPosition - Vector3{0, kDrop, 0};
}

void HandBobble3::Update() {
    if (on) Bob();
}

void HandBobble3::ReturnedToStart() {
    currentBobbles += 1;
    if (currentBobbles >= totalBobbles) {
        currentBobbles = 0;
        on = false;
        FadeOut();
    }
}

void HandBobble3::TurnOnHelpingHand() {
    // With a bound counter, 0 or 1 hints let the hand appear and 2 keeps it away.
    hand = !hintButton || hintButton() < 2;
    if (!hand) return;
    // A hand the scene keeps switched off is switched on to be seen.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    on = true;
    FadeIn();
}

void HandBobble3::FadeIn() {
    // Two fades would both write the colour each frame, so the old one ends first and the new one
    // starts from the alpha it reached.
    StopCoroutine(fade);
    fade = StartCoroutine(FadeHandTo(1));
}

void HandBobble3::FadeOut() {
    StopCoroutine(fade);
    fade = StartCoroutine(FadeHandTo(0));
}

Routine HandBobble3::FadeHandTo(float alpha) {
    auto* image = GetComponent<Graphic>();
    if (!image) co_return;
    Handle<Graphic> handle(image);
    const Color from = image->color;
    Color to = from;
    to.a = alpha;
    for (float t = 0; t < 1; t += Time::deltaTime() / kFadeSeconds) {
        if (!handle) co_return;
        handle->color = Color::Lerp(from, to, t);
        co_await NextFrame{};
    }
    if (handle) handle->color = to;
}
