// The scroll view: drags move a content rectangle inside a viewport, with elastic edges and
// inertia.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

// Distances and speeds are in canvas reference pixels. A drag puts the content where the
// finger has taken it since the drag began (so a drag that reaches the view twice, directly
// and handed on by a child, moves it once). Normalised positions run 0..1: 0 shows the left or
// bottom end of the content, 1 the right or top end.
//
// The drag handlers are virtual so that a view with its own routing can extend them and call
// these for a normal scroll. The per-frame movement (LateUpdate) is closed; a subclass that
// wants to adjust the scrollbars after each layout pass overrides OnScrollbarsUpdated.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // none: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the content takes to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 60;     // reference pixels per wheel step
    Event<Vector2> onValueChanged;
    Vector2 velocity;

    Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
    // Links a scrollbar: moving it scrolls the view, scrolling the view moves it.
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void LateUpdate() final;
    void OnDisable() final;

protected:
    virtual void OnScrollbarsUpdated() {}

private:
    Rect ViewBounds() const;
    Rect ContentBounds() const;  // widened to the view where the content is smaller
    Vector2 CalculateOffset(Vector2 delta) const;
    Vector2 ContentPosition() const;
    void SetContentPosition(Vector2 position, bool anyAxis = false);
    Vector2 ToCanvas(Vector2 screen) const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float value);
    void LinkScrollbar(Handle<Scrollbar>& slot, Scrollbar* scrollbar, int axis);
    void UpdateScrollbars(Vector2 offset);

    Handle<Scrollbar> horizontalScrollbar_;
    Handle<Scrollbar> verticalScrollbar_;
    Connection horizontalLink_;  // to the scrollbar's onValueChanged; ends with this
    Connection verticalLink_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    struct Previous {
        Rect view, content;
        Vector2 position;
    };
    std::optional<Previous> previous_;
};

}  // namespace engine
