// Driver commands and the JSON dump of the board scene.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace engine {
class ScriptDriver;
}

nlohmann::json DumpBoard();
// Later parts of the board scene add their own fields to `dump board` through this.
void AddBoardDumpFields(std::function<void(nlohmann::json& dump)> addFields);
void AddBoardDriverCommands(engine::ScriptDriver& driver);
