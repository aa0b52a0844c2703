// The scripted advert service as the driver speaks to it, and the results part of the board dump.
#include "game/scenes/ResultsDriver.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/services/Adverts.h"
#include "engine/ui/Text.h"
#include "game/board/CreateBoard.h"
#include "game/rewards/CoinTotal.h"
#include "game/scenes/BoardDriver.h"

using namespace engine;
using nlohmann::json;

// Lets a script stand in for the advert service and read the results state of the board. One
// ScriptedAdverts object, created on the first call, is shared by everything here:
// AddResultsDriverCommands resets and installs it, then the ad command marks placements ready or
// ends the advert being shown. The same setup hooks the results fields into the board dump, where
// they are read from the live scene objects.
ScriptedAdverts& DriverAdverts() {
    static ScriptedAdverts adverts;
    return adverts;
}

namespace {

DriverResult AdCommand(const std::vector<std::string>& a, std::string& msg) {
    const char* usage = "usage: ad ready PLACEMENT | ad result finished|skipped|failed";
    // The comma operator fills msg first, then yields the BadCommand that is returned.
    if (a.size() != 2) return msg = usage, DriverResult::BadCommand;
    if (a[0] == "ready") {
        DriverAdverts().MakeReady(a[1]);
        return DriverResult::Ok;
    }
    if (a[0] != "result") return msg = usage, DriverResult::BadCommand;
    ShowResult result;
    if (a[1] == "finished")
        result = ShowResult::Finished;
    else if (a[1] == "skipped")
        result = ShowResult::Skipped;
    else if (a[1] == "failed")
        result = ShowResult::Failed;
    else
        return msg = usage, DriverResult::BadCommand;
    // A well-formed command can still come at the wrong moment, so this reports a failed
    // expectation and not a bad command.
    if (!DriverAdverts().Finish(result))
        return msg = "ad result " + a[1] + ": no advert is being shown",
               DriverResult::ExpectationFailed;
    return DriverResult::Ok;
}

void AddResultsFields(json& dump) {
    CreateBoard* board = FindObjectOfType<CreateBoard>();
    // With no CreateBoard in the scene these keys are left out of the dump altogether.
    if (!board) return;
    dump["newSecret"] = board->newSecret;
    dump["allSecretsFound"] = board->allSecretsFound;
    dump["timesCoinsGiven"] = board->timesCoinsGiven;
    dump["randomCoinReward"] = board->randomCoinReward;
    dump["prizeWheelIndex"] = board->prizeWheelIndex;
    CoinTotal* bank = FindObjectOfType<CoinTotal>(true);
    // Null means there is no CoinTotal or no text object, which a script can tell apart from an
    // empty text.
    dump["bankText"] = bank && bank->bankText ? json(bank->bankText->text) : json(nullptr);
}

}  // namespace

void AddResultsDriverCommands(ScriptDriver& driver) {
    // The service is a static that outlives any one driver, so state from an earlier one is
    // cleared before it is installed.
    DriverAdverts().Reset();
    Adverts::Use(&DriverAdverts());
    driver.AddCommand("ad", "ad ready PLACEMENT | ad result finished|skipped|failed", AdCommand);
    // The dump fields are kept for the whole run; one registration serves every driver.
    static bool fieldsAdded = false;
    if (!fieldsAdded) {
        AddBoardDumpFields(AddResultsFields);
        fieldsAdded = true;
    }
}
