// The profile's statistics labels.
#include "game/profile/ProfileMechanics.h"

#include "engine/core/Format.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayTimerMechanics.h"

using namespace engine;

// Fills the profile's labels from the player data and the play timer, passing over a label or
// source that is null. Start sets the three fixed labels and then calls ShowTimeAndGold, which
// Update repeats each frame. The two static formatters read only the data they are given, so they
// work without a menu.
std::string ProfileMechanics::CampaignPercentage(const GameDataControl& data) {
    int won = 0, levels = 0;
    for (const auto& block : data.all_level_results) {
        for (int result : block) won += result == 1;
        levels += static_cast<int>(block.size());
    }
    // The zero test avoids 0/0, and the cast keeps the fraction: 3 won of 60 gives "5.0%".
    const double share = levels == 0 ? 0 : static_cast<double>(won) / levels * 100;
    return FormatFixed(share, 1) + "%";
}

std::string ProfileMechanics::MysteryFlowers(const GameDataControl& data) {
    return FormatInt(data.GetFlowersCompleted()) + "/" +
           FormatInt(static_cast<long long>(data.blockSecretsUnlocked.size()));
}

void ProfileMechanics::Start() {
    if (const GameDataControl* gd = GameDataControl::gdControl) {
        if (campaignPercentageText) campaignPercentageText->text = CampaignPercentage(*gd);
        if (mysteryFlowersText) mysteryFlowersText->text = MysteryFlowers(*gd);
        if (puzzlesSolvedText) puzzlesSolvedText->text = FormatInt(gd->profile_puzzlesSolved);
    }
    ShowTimeAndGold();
}

void ProfileMechanics::Update() {
    ShowTimeAndGold();
}

void ProfileMechanics::ShowTimeAndGold() {
    if (const PlayTimerMechanics* timer = PlayTimerMechanics::instance; timer && timePlayedText)
        timePlayedText->text = FormatPlayTime(timer->currentTimePlayed);
    // This is coinsEarned, not the coinsTotal that the bank shows.
    if (const GameDataControl* gd = GameDataControl::gdControl; gd && totalGoldText)
        totalGoldText->text = FormatInt(gd->coinsEarned);
}
