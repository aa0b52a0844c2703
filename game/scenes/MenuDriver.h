// Driver commands of the menu scene: page and list swipes, the device clock, the network switch,
// focus changes, and the JSON dump of the menu.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class ScriptDriver;
}

// positionIndex, the title, every card (progress text, open, expanded, check mark, price and
// footer), the day's seed and indexes, the date label, the bank and the reward button.
nlohmann::ordered_json DumpMenu();
// swipe DX DY [FRAMES [NAME]], clock set YYYY-MM-DD HH:MM:SS | clock system,
// network on|off|wait, focus on|off, dump menu.
void AddMenuDriverCommands(engine::ScriptDriver& driver);
