// The button: a selectable that runs its click listeners when tapped.
#pragma once

#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Runs the click listeners, unless the button is inactive, disabled or not interactable.
    void Press();

    // Taps the first active, interactable button whose object has this name, as the headless
    // driver's "click NAME" does: its object gets pointer down, up and click, so listeners
    // wired through an EventTrigger run too. False when there is no such button.
    static bool ClickByName(const std::string& objectName);
    // The same tap on this button (the keyboard's Enter on a focused button). False when it is
    // not interactable.
    static bool ClickAsTapped(Button& button);
};

}  // namespace engine
