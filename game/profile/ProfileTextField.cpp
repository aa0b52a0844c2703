// The profile form's text field: taps, typing, the editing keys and the caret.
#include "game/profile/ProfileTextField.h"

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

Handle<ProfileTextField>& FieldBeingEdited() {
    static Handle<ProfileTextField> field;
    return field;
}

std::size_t CountCharacters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

bool ProfileTextField::AnyEditing() {
    return static_cast<bool>(FieldBeingEdited());
}

void ProfileTextField::OnPointerClick(PointerEventData&) {
    BeginEdit();
}

void ProfileTextField::BeginEdit() {
    if (editing_) return;
    Handle<ProfileTextField>& current = FieldBeingEdited();
    if (current && current.get() != this) current->EndEdit();
    current = this;
    editing_ = true;
    editSince_ = Time::timeAsDouble();
    editFrame_ = Time::frameCount();
    Refresh();
}

void ProfileTextField::EndEdit() {
    if (!editing_) return;
    editing_ = false;
    if (FieldBeingEdited().get() == this) FieldBeingEdited() = nullptr;
    Refresh();
    onEndEdit.Invoke(text_);
}

void ProfileTextField::OnDisable() {
    EndEdit();
}

void ProfileTextField::Update() {
    // The keys of the frame an edit began in belong to the field that had them (a Tab that
    // moved here would otherwise move on again).
    if (!editing_ || editFrame_ == Time::frameCount()) return;
    // A press anywhere ends the edit, so that a button pressed next (log in, set up) sees the
    // text; a press on this field starts it again when it becomes a click.
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::Began) {
            EndEdit();
            return;
        }
    }
    const std::string typed = Input::inputString();
    if (!typed.empty()) Type(typed);
    if (Input::GetKeyDown(KeyCode::Backspace)) EraseLastCharacter();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Tab)) {
        ProfileTextField* next = NextField();
        EndEdit();
        if (next) next->BeginEdit();
        return;
    }
    Refresh();  // the caret blinks
}

void ProfileTextField::Type(const std::string& typed) {
    std::size_t characters = CountCharacters(text_);
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Control characters (a pasted tab, a stray newline) are not part of any field, nor is
        // a byte that cannot start a character.
        const bool control = lead < 0x20 || lead == 0x7F;
        const bool stray = (lead & 0xC0) == 0x80;
        if (stray) {
            ++i;
            continue;
        }
        if (!control && characters < kMaxCharacters && i + length <= typed.size()) {
            text_.append(typed, i, length);
            ++characters;
        }
        i += length;
    }
}

void ProfileTextField::EraseLastCharacter() {
    while (!text_.empty()) {
        const unsigned char last = static_cast<unsigned char>(text_.back());
        text_.pop_back();
        if ((last & 0xC0) != 0x80) break;  // the character's first byte is gone: it is gone
    }
}

ProfileTextField* ProfileTextField::NextField() {
    Transform* parent = transform().parent();
    if (!parent) return nullptr;
    const std::vector<ProfileTextField*> fields =
        parent->gameObject()->GetComponentsInChildren<ProfileTextField>();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == this) return i + 1 < fields.size() ? fields[i + 1] : nullptr;
    return nullptr;
}

void ProfileTextField::SetText(const std::string& value) {
    text_ = value;
    Refresh();
    onEndEdit.Invoke(text_);
}

void ProfileTextField::Refresh() {
    if (!textLabel) return;
    std::string shown;
    if (masked) {
        // One dot per character, not per byte, so a password's length shows as typed.
        const std::size_t characters = CountCharacters(text_);
        for (std::size_t i = 0; i < characters; ++i) shown += "\u2022";
    } else {
        shown = text_;
    }
    if (editing_) {
        const double since = Time::timeAsDouble() - editSince_;
        const bool caretOn = std::fmod(since, 2 * caretBlinkSeconds) < caretBlinkSeconds;
        textLabel->text = shown + (caretOn ? "|" : " ");
    } else {
        textLabel->text = text_.empty() ? placeholder : shown;
    }
}
