// The blink steps: a fade starts only when the alpha rests exactly on one of its two ends.
#include "game/common/BlinkingText.h"

#include "engine/core/Time.h"

using namespace engine;

void BlinkingText::Start() {
    text = GetComponent<Text>();
}

void BlinkingText::BlinkLimit(int num) {
    blinkLimit = true;
    numberOfTimes = num;
}

void BlinkingText::StartFade(float alphaEnd) {
    StartCoroutine(FadeTextOverTime(alphaEnd, fadetimer));
}

void BlinkingText::Update() {
    if (!text) return;
    // While a fade runs the alpha lies between the two ends, so nothing new starts.
    if (blink) {
        const float a = text->color.a;
        if (a == blinkAlphaMin)
            StartFade(blinkAlphMax);
        else if (a == blinkAlphMax)
            StartFade(blinkAlphaMin);
    }
    if (blinkLimit && numberOfTimes > 0) {
        const float a = text->color.a;
        if (a == blinkAlphaMin) {
            blinkLimit = false;
            StartFade(blinkAlphMax);
        } else if (a == blinkAlphMax) {
            blinkLimit = false;
            StartFade(blinkAlphaMin);
        }
    }
    if (numberOfTimes == 0) blinkLimit = false;
}

Routine BlinkingText::FadeTextOverTime(float alphaEnd, float duration) {
    if (alphaEnd == blinkAlphMax) numberOfTimes -= 1;
    if (!text) co_return;
    const Color from = text->color;
    Color to = from;
    to.a = alphaEnd;
    for (float t = 0; t < 1; t += Time::deltaTime() / duration) {
        if (!text) co_return;
        text->color = Color::Lerp(from, to, t);
        co_await NextFrame{};
    }
    if (text) text->color = to;
    if (!blink) blinkLimit = true;
}
