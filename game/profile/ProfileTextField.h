// A text field of the profile form: it holds what was typed, shows it (a password as dots) and
// hands it on when the typing is done.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

class ProfileTextField : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    // Longer than any address or name the back end accepts, so a paste cannot grow without end.
    static constexpr std::size_t kMaxCharacters = 256;
    double caretBlinkSeconds = 0;  // the caret shows this long, then hides as long

    engine::Handle<engine::Text> textLabel;
    std::string placeholder;  // shown while the field is empty
    bool masked = false;
    engine::Event<const std::string&> onEndEdit;

    void Start() override { Refresh(); }
    void Update() override;
    void OnDisable() override;
    // A tap on the field starts typing into it.
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // The text as if typed and confirmed.
    void SetText(const std::string& value);
    const std::string& text() const { return text_; }

    // Typing goes to one field at a time: starting on one ends the edit of the other.
    void BeginEdit();
    // Hands the text on; Return, Tab, Escape, a press anywhere or the form closing end an edit.
    void EndEdit();
    bool editing() const { return editing_; }
    // Some field takes the keyboard now (its Tab and Return are the form's, not the menus').
    static bool AnyEditing();

private:
    void Refresh();
    void Type(const std::string& typed);
    void EraseLastCharacter();
    ProfileTextField* NextField();

    std::string text_;
    bool editing_ = false;
    double editSince_ = 0;
    long long editFrame_ = -1;
};
