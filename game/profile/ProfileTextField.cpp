// The profile form's text field.
#include "game/profile/ProfileTextField.h"

void ProfileTextField::SetText(const std::string& value) {
    text_ = value;
    Refresh();
    onEndEdit.Invoke(text_);
}

void ProfileTextField::Refresh() {
    if (!textLabel) return;
    if (text_.empty()) {
        textLabel->text = placeholder;
    } else if (masked) {
        // One dot per character, not per byte, so a password's length shows as typed.
        std::size_t characters = 0;
        for (unsigned char c : text_) characters += (c & 0xC0) != 0x80;
        textLabel->text.clear();
        for (std::size_t i = 0; i < characters; ++i) textLabel->text += "\u2022";
    } else {
        textLabel->text = text_;
    }
}
