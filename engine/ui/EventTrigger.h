// A component holding a list of pointer-event handlers added by code, one entry per event kind.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// The object takes exactly the event kinds it has entries for; other kinds pass on up the
// parent chain as if the trigger were not there.
class EventTrigger : public Behaviour,
                     public IEventTypeFilter,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds an entry with one listener.
    void AddListener(EventTriggerType type, std::function<void(PointerEventData&)> listener);
    // The same, with the listener removed when the connection ends (the entry stays, empty).
    [[nodiscard]] Connection Connect(EventTriggerType type,
                                     std::function<void(PointerEventData&)> listener);

    bool HandlesEvent(EventTriggerType type) const override;
    void OnPointerEnter(PointerEventData& d) override { Run(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Run(EventTriggerType::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { Run(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Run(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Run(EventTriggerType::PointerClick, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override {
        Run(EventTriggerType::InitializePotentialDrag, d);
    }
    void OnBeginDrag(PointerEventData& d) override { Run(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Run(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Run(EventTriggerType::EndDrag, d); }
    void OnScroll(PointerEventData& d) override { Run(EventTriggerType::Scroll, d); }
    void OnSelect(PointerEventData& d) override { Run(EventTriggerType::Select, d); }
    void OnDeselect(PointerEventData& d) override { Run(EventTriggerType::Deselect, d); }

private:
    void Run(EventTriggerType type, PointerEventData& data);
};

}  // namespace engine
