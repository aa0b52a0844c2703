// The English table behind MenuText.
#include "game/menus/MenuTexts.h"

#include <map>

// Looks a key up in a map that is built on the first call, and returns the text as a copy, so a
// caller can change its string without touching the table.
std::string MenuText(const std::string& key) {
    static const std::map<std::string, std::string> english = {
        {"campaignMenu_footer", "Unlock for"}, {"storeMenu_free", "FREE"},
        {"storeMenu_server", "Connecting..."}, {"menuTitle_profile", "Profile"},
        {"menuTitle_campaign", "Campaign"},    {"menuTitle_bonus", "Bonus"},
        {"themesMenu_equip", "Equip"},         {"themesMenu_equipped", "Equipped"},
    };
    auto it = english.find(key);
    return it == english.end() ? key : it->second;
}
