// Driver commands of the player profile: the JSON dump of the player data and play time.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class ScriptDriver;
}

// The 14 saved fields under their names, in the save file's order, then currentTimePlayed, then
// the account's myID and loginStatus; "player" is null while there is no player data owner,
// currentTimePlayed while there is no timer, myID and loginStatus while no account controller.
nlohmann::ordered_json DumpPlayer();
// Adds `dump player`.
void AddProfileDriverCommands(engine::ScriptDriver& driver);
