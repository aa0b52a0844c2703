// The profile's statistics: campaign progress, secret flowers, puzzles solved, gold and time.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class GameDataControl;

class ProfileMechanics : public engine::Behaviour {
public:
    engine::Handle<engine::Text> campaignPercentageText;
    engine::Handle<engine::Text> mysteryFlowersText;
    engine::Handle<engine::Text> puzzlesSolvedText;
    engine::Handle<engine::Text> totalGoldText;
    engine::Handle<engine::Text> timePlayedText;

    // All five when the menu starts; the two that change while it is open every frame.
    void Start() override;
    void Update() override;

    // Levels won over all campaign levels, with one decimal: "5.0%".
    static std::string CampaignPercentage(const GameDataControl& data);
    // Complete flowers over the flowers there are: "3/20".
    static std::string MysteryFlowers(const GameDataControl& data);

private:
    void ShowTimeAndGold();
};
