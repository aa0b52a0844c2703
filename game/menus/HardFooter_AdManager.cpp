// The footer's video button: the hard card's shared video flow on the one button it sits on.
#include "game/menus/HardFooter_AdManager.h"

#include "engine/ui/Button.h"

using namespace engine;

std::vector<Button*> HardFooter_AdManager::VideoButtons() const {
    if (Button* b = myButton.get()) return {b};
    if (auto* own = GetComponent<Button>()) return {own};
    return {};
}
