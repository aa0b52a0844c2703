// The achievements button: signs the player in, or unlocks again every earned flower and shows
// the service's achievements screen.
#pragma once

#include "engine/core/Engine.h"

class AchievementsCommand : public engine::Behaviour {
public:
    void AchievementsOnClick();
    void AchievementUnlockedCheck();
    void UnlockFlowerAchievmentSwitch(int n);
    void PlayClickSFX();
};
