// A text field of the profile form: it holds what was typed, shows it (a password as dots) and
// hands it on when the typing is done.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Event.h"
#include "engine/ui/Text.h"

class ProfileTextField : public engine::Behaviour {
public:
    engine::Handle<engine::Text> textLabel;
    std::string placeholder;  // shown while the field is empty
    bool masked = false;
    engine::Event<const std::string&> onEndEdit;

    void Start() override { Refresh(); }
    // The text as if typed and confirmed.
    void SetText(const std::string& value);
    const std::string& text() const { return text_; }

private:
    void Refresh();
    std::string text_;
};
