// The short-of-coins feedback: the menu view shakes, "neg1" plays, the blinking label blinks.
#include "game/menus/PurchaseFeedback.h"

#include "engine/core/Engine.h"
#include "game/common/BlinkingText.h"
#include "game/common/ScreenShake.h"
#include "game/common/SoundManager.h"

using namespace engine;

void BlinkMenuLabel(int times) {
    if (BlinkingText* label = FindObjectOfType<BlinkingText>()) label->BlinkLimit(times);
}

void RefuseForCoins(float totalShakeTime, float totalShakeMagnitude) {
    if (ScreenShake* shake = FindObjectOfType<ScreenShake>())
        shake->StartCoroutine(shake->Shake(totalShakeTime, totalShakeMagnitude));
    PlayNamedSound("neg1");
    BlinkMenuLabel(3);
}
