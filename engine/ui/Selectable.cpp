// Selectable state: pointer, selection and interactable flags, shown as colour tints.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Reduces the pointer, selection and interactable flags to one visual state and tints a graphic to
// match. The handlers change a flag and call Evaluate, which passes the state to DoStateTransition
// unless it is already shown. Selection takes a detour through the event system: a press or Select
// asks for it there, and hasSelection_ becomes true only in OnSelect.
void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value && hasSelection_ && EventSystem::current() &&
        EventSystem::current()->currentSelectedGameObject() == gameObject())
        EventSystem::current()->SetSelectedGameObject(nullptr);
    if (isActiveAndEnabled()) Evaluate(false);
}

// The order of the tests is the precedence: Disabled hides the other flags, and a selected widget
// with the pointer over it shows Selected, not Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!interactable_) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (IsInteractable() && EventSystem::current())
        EventSystem::current()->SetSelectedGameObject(gameObject());
}

void Selectable::Evaluate(bool instant) {
    SelectionState state = currentSelectionState();
    // While shown_ is false, shownState_ says nothing about the graphic, so the transition must
    // run even if the states happen to match.
    if (shown_ && state == shownState_ && !instant) return;
    shown_ = true;
    shownState_ = state;
    DoStateTransition(state, instant);
}

void Selectable::OnEnable() {
    shown_ = false;
    Evaluate(true);
}

// Clears the flags so that the widget does not come back pressed or highlighted. It calls
// DoStateTransition directly because Evaluate would choose Disabled when interactable_ is false.
void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    hasSelection_ = false;
    shown_ = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable() && EventSystem::current())
        EventSystem::current()->SetSelectedGameObject(gameObject());
    // Set even when the widget is not interactable, so one made interactable during the press goes
    // to Pressed.
    pointerDown_ = true;
    Evaluate(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    Evaluate(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Evaluate(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Evaluate(false);
}

void Selectable::OnSelect(PointerEventData&) {
    hasSelection_ = true;
    Evaluate(false);
}

void Selectable::OnDeselect(PointerEventData&) {
    hasSelection_ = false;
    Evaluate(false);
}

Color Selectable::StateColor(SelectionState state) const {
    Color c;
    switch (state) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* target = targetGraphic.get();
    // The fallback is looked up on each transition and not stored in targetGraphic.
    if (!target) target = gameObject()->GetComponent<Graphic>();
    if (target) target->CrossFadeColor(StateColor(state), instant ? 0 : colors.fadeDuration, true);
}

}  // namespace engine
