// Buttons from the keyboard: Tab moves a focus ring to the next button on the screen (Shift is
// not needed: it wraps round), Return presses the focused button as a tap would. While a text
// field of the profile form is being typed in, Tab and Return are the field's.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
}

class KeyboardFocus : public engine::Behaviour {
public:
    engine::Color ringColour{1, 0.84f, 0.2f, 1};
    float ringWidth = 10;  // reference pixels
    float ringMargin = 8;  // around the button's rectangle

    void Update() override;
    engine::Button* focused() const { return focused_.get(); }

private:
    void MoveFocus();
    void ShowRing();
    engine::Handle<engine::Button> focused_;
    engine::Handle<engine::GameObject> ring_;
};
