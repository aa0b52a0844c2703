// Selectable widgets: interactable flag and colour states applied to a target graphic.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// The tint for each visual state, and how long a change of state takes to fade in.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// A widget the player can use. Its state follows the pointer (over it, pressed on it), the
// selection (the last widget pressed) and `interactable`; each change of state tints
// `targetGraphic`. The state logic lives in OnEnable/OnDisable and the pointer handlers, which
// are closed to subclasses: a subclass changes the look through DoStateTransition.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Handle<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Usable now: interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    // Makes this the selected widget of the current event system.
    void Select();

    void OnEnable() final;
    void OnDisable() final;
    void OnPointerDown(PointerEventData& eventData) final;
    void OnPointerUp(PointerEventData& eventData) final;
    void OnPointerEnter(PointerEventData& eventData) final;
    void OnPointerExit(PointerEventData& eventData) final;
    void OnSelect(PointerEventData& eventData) final;
    void OnDeselect(PointerEventData& eventData) final;

protected:
    // Shows a state: by default a colour tint of the target graphic, at once when `instant`.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // The tint the colour settings give for a state.
    Color StateColor(SelectionState state) const;

private:
    void Evaluate(bool instant);
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    bool shown_ = false;
    SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace engine
