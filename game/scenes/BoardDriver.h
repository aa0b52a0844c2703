// Driver commands and the JSON dump of the board scene.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class ScriptDriver;
}

nlohmann::json DumpBoard();
void AddBoardDriverCommands(engine::ScriptDriver& driver);
