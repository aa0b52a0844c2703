// The menus' look-up goes to the one table of every language.
#include "game/menus/MenuTexts.h"

#include "game/localisation/LocalisationSystem.h"

std::string MenuText(const std::string& key) {
    return LocalisationSystem::GetLocalisedValue(key);
}
