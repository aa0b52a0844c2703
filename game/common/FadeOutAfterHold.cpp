// Holding, then fading the label's alpha to 0.
#include "game/common/FadeOutAfterHold.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

using namespace engine;

// Waits out `holdTime`, then lowers the alpha of the Text on the same object to 0 in a linear fade
// of `fadeTime` seconds.
void FadeOutAfterHold::Start() {
    StartCoroutine(HoldThenFade());
}

Routine FadeOutAfterHold::HoldThenFade() {
    co_await WaitForSeconds(holdTime);
    Handle<Text> label(GetComponent<Text>());
    if (!label) co_return;
    const float from = label->color.a;
    for (float t = 0; t < 1; t += Time::deltaTime() / fadeTime) {
        if (!label) co_return;
        // Scaled from the alpha found after the hold: a label at 0.8 stands at 0.4 halfway.
        label->color.a = from * (1 - t);
        co_await NextFrame{};
    }
    if (label) label->color.a = 0;
}
