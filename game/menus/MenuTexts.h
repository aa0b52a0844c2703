// The English texts of the menus' keys, until the localiser binds the labels to its tables.
#pragma once

#include <string>

// The text a label shows for a key ("campaignMenu_footer", "storeMenu_free", ...). A key the
// menus do not know comes back as itself, so a missing text shows on screen instead of a blank.
std::string MenuText(const std::string& key);
