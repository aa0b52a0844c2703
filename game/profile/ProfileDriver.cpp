// Driver commands of the player profile: `dump player`.
#include "game/profile/ProfileDriver.h"

#include "engine/platform/headless/ScriptDriver.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayFabControler.h"
#include "game/profile/PlayTimerMechanics.h"

using nlohmann::ordered_json;

// Builds one JSON object from three singletons, each checked for null on its own, and registers
// its text as the driver's "player" dump. The ordered type keeps keys as they were first assigned,
// so moving an assignment changes the output. Nothing is cached, so each dump shows the values of
// that moment.
ordered_json DumpPlayer() {
    ordered_json out;
    const GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) {
        // This key exists only in the null case; otherwise the fields sit at the top level.
        out["player"] = nullptr;
    } else {
        out["coinsEarned"] = gd->coinsEarned;
        out["coinsSpent"] = gd->coinsSpent;
        out["coinsTotal"] = gd->coinsTotal;
        out["blocksUnlocked"] = gd->blocksUnlocked;
        out["all_level_results"] = gd->all_level_results;
        out["blockSecretsUnlocked"] = gd->blockSecretsUnlocked;
        out["hardUnlocked"] = gd->hardUnlocked;
        out["extraBlock1Unlocked"] = gd->extraBlock1Unlocked;
        out["daily_level_results"] = gd->daily_level_results;
        out["daily_easyLevel_Indexes"] = gd->daily_easyLevel_Indexes;
        out["daily_hardLevel_Indexes"] = gd->daily_hardLevel_Indexes;
        out["extra_level_block_1_results"] = gd->extra_level_block_1_results;
        out["profile_puzzlesSolved"] = gd->profile_puzzlesSolved;
        out["themes"] = gd->themes;
    }
    const PlayTimerMechanics* timer = PlayTimerMechanics::instance;
    // A default-constructed ordered_json is null, so the key is written either way.
    out["currentTimePlayed"] = timer ? ordered_json(timer->currentTimePlayed) : ordered_json();
    const PlayFabControler* pfc = PlayFabControler::PFC;
    out["myID"] = pfc ? ordered_json(pfc->myID) : ordered_json();
    out["loginStatus"] = pfc ? ordered_json(pfc->loginStatus) : ordered_json();
    return out;
}

void AddProfileDriverCommands(engine::ScriptDriver& driver) {
    driver.AddDump("player", [] { return DumpPlayer().dump(); });
}
