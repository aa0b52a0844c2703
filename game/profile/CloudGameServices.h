// The achievements service's owner for the whole run: it starts the service and, at the first
// sign-in ever, unlocks again every flower achievement the player data shows as earned.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

class GameDataControl;

// The 20 flower achievements: flower n is earned when the four secrets of campaign block n + 1
// (secret record n - 1) are all found.
inline constexpr int kFlowerAchievements = 20;
// "Flower" n "Completed" for n from 1 to 20; empty for any other n.
std::string FlowerAchievementId(int n);
// The flower numbers earned in the player data, in order.
std::vector<int> EarnedFlowers(const GameDataControl& data);
// Unlocks flower n through the achievements service; n outside 1 to 20 does nothing.
void UnlockFlowerAchievement(int n);

class CloudGameServices : public engine::Behaviour {
public:
    static CloudGameServices* CGServices;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The service's initialisation has completed.
    void AuthenticateLogin();
    void UpdateAchievements();
    void UpdateEachFlower();
    void UnlockFlowerAchievmentSwitch(int n);
};
