// Driver commands of the player profile: `dump player`.
#include "game/profile/ProfileDriver.h"

#include "engine/platform/headless/ScriptDriver.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayFabControler.h"
#include "game/profile/PlayTimerMechanics.h"

using nlohmann::ordered_json;

// Gathers state from three globally reachable owners into one JSON object, which the driver
// command returns as text. Nothing is written back, and a missing owner yields null instead of an
// error. The JSON type keeps insertion order, so the order of the statements is the order of the
// output.
ordered_json DumpPlayer() {
    ordered_json out;
    const GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) {
        out["player"] = nullptr;
    } else {
        for (const RecordField& field : kPlayerRecordFields) {
            VisitRecordField(field, *gd, [&](const auto& value) { out[field.name] = value; });
        }
    }
    const PlayTimerMechanics* timer = PlayTimerMechanics::instance;
    // Both arms must have one type, hence the wrapping; a default-constructed value is JSON null.
    out["currentTimePlayed"] = timer ? ordered_json(timer->currentTimePlayed) : ordered_json();
    const PlayFabControler* pfc = PlayFabControler::PFC;
    out["myID"] = pfc ? ordered_json(pfc->myID) : ordered_json();
    out["loginStatus"] = pfc ? ordered_json(pfc->loginStatus) : ordered_json();
    return out;
}

void AddProfileDriverCommands(engine::ScriptDriver& driver) {
    driver.AddDump("player", [] { return DumpPlayer().dump(); });
}
