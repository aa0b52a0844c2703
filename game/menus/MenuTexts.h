// The texts the menus' components write into their labels, looked up in the localisation table.
#pragma once

#include <string>

// The text of a key ("campaignMenu_footer", "storeMenu_free", ...) in the current language,
// from the same table as every localised label.
std::string MenuText(const std::string& key);
