// The refusal every coin purchase of the menus gives when the bank is short.
#pragma once

// A shake of the menu view, the sound "neg1" and three blinks of the scene's blinking label.
void RefuseForCoins(float totalShakeTime, float totalShakeMagnitude);
// Blinks the scene's one blinking label `times` times (none: nothing happens).
void BlinkMenuLabel(int times);
