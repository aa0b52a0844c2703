// Button clicks, from the event system or by name from the headless driver.
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

// Real taps and the synthetic ones from ClickAsTapped both arrive here, so Press alone decides
// whether the click listeners run.
void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

bool Button::ClickAsTapped(Button& b) {
    if (!b.IsInteractable()) return false;
    GameObject* target = b.gameObject();
    PointerEventData data;
    // Without a RectTransform under a root canvas, the position keeps its default.
    if (auto* rt = target->GetComponent<RectTransform>(); rt && rt->rootCanvas())
        data.position = rt->rootCanvas()->CanvasToScreen(rt->WorldRect().center());
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.clickCount = 1;
    data.pointerPress = target;
    data.rawPointerPress = target;
    // Execute reaches handlers on this object only, not its parents. If a down or up handler makes
    // the button non-interactable, Press skips onClick, yet the result is still true.
    ExecuteEvents::Execute(target, EventTriggerType::PointerDown, data);
    ExecuteEvents::Execute(target, EventTriggerType::PointerUp, data);
    ExecuteEvents::Execute(target, EventTriggerType::PointerClick, data);
    return true;
}

bool Button::ClickByName(const std::string& objectName) {
    // A non-interactable match doesn't end the search; a later button of the same name can take
    // the tap.
    for (Button* b : FindObjectsOfType<Button>())
        if (b->gameObject()->name == objectName && ClickAsTapped(*b)) return true;
    return false;
}

}  // namespace engine
