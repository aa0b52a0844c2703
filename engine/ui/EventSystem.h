// The event system: turns touch 0 and the mouse wheel into events on user-interface objects.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// One per scene. Each frame it reads touch 0 (the platform already makes the mouse's left
// button touch 0) and sends events to the topmost touch-target graphic under it, each to the
// nearest object up the parent chain that handles that kind:
// - down: enter, pointer down (or, with no down handler, the press goes to the click handler),
//   initialize-potential-drag on the drag handler;
// - moving: enter/exit as the pointer crosses objects; once it is more than
//   `pixelDragThreshold` reference pixels from where it went down, begin-drag, then a drag each
//   frame it moves; a drag takes the pointer up away from a pressed object that does not drag;
// - up: pointer up to the object that took the down; a click when the press and the release
//   reach the same click handler and no drag began; end-drag; exit. A cancelled touch gets the
//   same but never a click.
// The wheel sends a scroll to the object under the mouse.
class EventSystem : public Behaviour {
public:
    float pixelDragThreshold = 10;  // reference pixels

    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* selected);
    const PointerEventData& pointer() const { return pointer_; }

    // Every touch target under a screen point, topmost first (canvases by sorting layer and
    // order, within a canvas later siblings and deeper children on top).
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // Whether touch 0 is down over a touch target now.
    static bool IsPointerOverGameObject();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPress();
    void ProcessDrag();
    void ProcessRelease(bool canceled);
    void ProcessScroll();
    void UpdateRaycast(Vector2 screenPosition);
    void HandleEnterExit(GameObject* newEnter);
    float DragThresholdScreenPixels() const;

    PointerEventData pointer_;
    bool pressed_ = false;
    Handle<GameObject> clickHandler_;  // the click handler under the press
    Handle<GameObject> selected_;
};

}  // namespace engine
