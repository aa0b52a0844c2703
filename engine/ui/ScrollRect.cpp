// Scroll view movement: drags, elastic edges, inertia, wheel steps and linked scrollbars.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Axis 0 is x and any other value is y. The reference lets the per-axis code below write through
// it, as in `At(position, axis) += move`.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Below this distance (reference pixels) an elastic return is finished and put exactly.
constexpr float kSettled = 0.01f;

// How far content dragged `overStretching` past its edge is drawn: less and less the further
// it goes, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view has no length to scale the pull by, and the next line divides by it.
    if (viewSize <= 0) return 0;
    float k = std::abs(overStretching) * 0.55f / viewSize + 1;
    // The factor 1 - 1/k climbs from 0 towards 1, so the result stays below viewSize. With a 400
    // view and a pull of 100, k is 1.1375 and about 48 is drawn. The sign of the pull is kept.
    return (1 - 1 / k) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`: the elastic edge's return.
float SpringTowards(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is set to zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0) == (output > target)) {  // overshot: stop on the target
        output = target;
        speed = 0;
    }
    return output;
}

}  // namespace

Rect ScrollRect::ViewBounds() const {
    if (RectTransform* v = viewport.get()) return v->WorldRect();
    return RectTransform::Of(*gameObject())->WorldRect();
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    Rect view = ViewBounds();
    Rect r = c->WorldRect();
    Vector2 centre = r.center(), size = r.size();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.size(), axis) - At(size, axis);
        // Content smaller than the view is treated as exactly view-sized, so nothing counts as
        // hidden. The centre shifts so that the pivot's side stays put: height 100 in a view of
        // 300 with pivot y 1 lowers the centre by 100, and the top edge does not move.
        if (excess > 0) {
            At(centre, axis) -= excess * (At(c->pivot(), axis) - 0.5f);
            At(size, axis) = At(view.size(), axis);
        }
    }
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

// Tries the content at its present place plus `delta` and returns the further move that closes any
// gap at a view edge. ContentBounds is at least as large as the view, so an axis can have a gap on
// one side only. Axes that are switched off get no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view = ViewBounds();
    Rect c = ContentBounds();
    Vector2 min = c.min() + delta, max = c.max() + delta;
    if (horizontal) {
        if (min.x > view.xMin()) {
            offset.x = view.xMin() - min.x;
        } else if (max.x < view.xMax()) {
            offset.x = view.xMax() - max.x;
        }
    }
    if (vertical) {
        if (max.y < view.yMax()) {
            offset.y = view.yMax() - max.y;
        } else if (min.y > view.yMin()) {
            offset.y = view.yMin() - min.y;
        }
    }
    return offset;
}

// The content's pivot in canvas pixels, since the pivot is the origin of its own space.
Vector2 ScrollRect::ContentPosition() const {
    RectTransform* c = content.get();
    return c ? c->LocalToCanvas({0, 0}) : Vector2{};
}

void ScrollRect::SetContentPosition(Vector2 position, bool anyAxis) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 d = position - ContentPosition();
    if (!horizontal && !anyAxis) d.x = 0;
    if (!vertical && !anyAxis) d.y = 0;
    // The content's local position lives in its parent's space.
    Vector2 s = c->canvasScale();
    Vector3 own = c->transform().localScale;
    // canvasScale includes the content's own scale, but localPosition is not affected by that, so
    // it is divided out. With a canvas scale of 1 and an own scale of 2 the parent's scale is 0.5,
    // and a 10 pixel move adds 20 local units. A zero scale leaves the axis unmoved.
    float px = own.x == 0 ? 0.0f : s.x / own.x, py = own.y == 0 ? 0.0f : s.y / own.y;
    if (px != 0) c->transform().localPosition.x += d.x / px;
    if (py != 0) c->transform().localPosition.y += d.y / py;
}

Vector2 ScrollRect::ToCanvas(Vector2 screen) const {
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    Rect view = ViewBounds();
    Rect c = ContentBounds();
    float hidden = At(c.size(), axis) - At(view.size(), axis);
    // With nothing to scroll the division below has no meaning, so the answer is one of the two
    // ends.
    if (hidden <= 0) return At(view.min(), axis) > At(c.min(), axis) ? 1.0f : 0.0f;
    // Content 1000 high in a view of 300 hides 700; with its bottom 350 below the view's, this
    // gives 0.5.
    return (At(view.min(), axis) - At(c.min(), axis)) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
    // Not a number leaves both position and velocity as they were. Other values are not clamped,
    // so one outside 0..1 places the content past its end.
    if (!content || std::isnan(value)) return;
    Rect view = ViewBounds();
    Rect c = ContentBounds();
    float hidden = At(c.size(), axis) - At(view.size(), axis);
    float wantedMin = At(view.min(), axis) - value * hidden;
    float move = wantedMin - At(c.min(), axis);
    if (std::abs(move) > kSettled) {
        // Code may place the content along an axis the player cannot drag.
        Vector2 position = ContentPosition();
        At(position, axis) += move;
        SetContentPosition(position, true);
        previous_.reset();  // the next layout pass brings scrollbars and listeners up to date
    }
    // Stops any glide on this axis even when the move was too small to apply; otherwise inertia
    // would carry the content off the requested place.
    At(velocity, axis) = 0;
}

Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}
float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedOnAxis(0, value.x);
    SetNormalizedOnAxis(1, value.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOnAxis(0, value);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(1, value);
}

void ScrollRect::LinkScrollbar(Handle<Scrollbar>& slot, Scrollbar* scrollbar, int axis) {
    Connection& link = axis == 0 ? horizontalLink_ : verticalLink_;
    // The old scrollbar is cut off first, so it can no longer move this view. Passing null
    // therefore just unlinks.
    link.Disconnect();
    slot = scrollbar;
    if (!scrollbar) return;
    link = scrollbar->onValueChanged.Connect([this, axis](float value) {
        if (isActiveAndEnabled()) SetNormalizedOnAxis(axis, value);
    });
    previous_.reset();  // the new scrollbar is brought in step at the next layout pass
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    LinkScrollbar(horizontalScrollbar_, scrollbar, 0);
}
void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    LinkScrollbar(verticalScrollbar_, scrollbar, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Ends a running glide before any drag has begun.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    // OnDrag measures from these two starting points instead of adding up steps, so both must be
    // taken together.
    pointerStart_ = ToCanvas(eventData.position);
    contentStart_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vector2 position = contentStart_ + (ToCanvas(eventData.position) - pointerStart_);
    Vector2 offset = CalculateOffset(position - ContentPosition());
    // First puts the content exactly on the edge; the elastic case then lets it out again by the
    // damped distance. Dragged 100 past the edge of a 400 view, it ends about 48 past.
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, and LateUpdate turns it into the glide or the spring back.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    // The wheel rolled away from the user shows what is above: the content moves down.
    Vector2 step{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    if (vertical && !horizontal) {
        // A view that scrolls along one axis takes the stronger wheel direction, so a plain
        // vertical wheel also moves a horizontal list.
        if (std::abs(step.x) > std::abs(step.y)) step.y = step.x;
        step.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(step.y) > std::abs(step.x)) step.x = step.y;
        step.y = 0;
    }
    Vector2 position = ContentPosition() + step * scrollSensitivity;
    if (movementType == MovementType::Clamped)
        position = position + CalculateOffset(position - ContentPosition());
    SetContentPosition(position);
    scrolling_ = true;
}

// Moves the content first, then samples the drag speed, and last reports changes, so scrollbars
// and listeners see this frame's final place.
void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::deltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    bool moving = velocity.x != 0 || velocity.y != 0 || offset.x != 0 || offset.y != 0;
    if (!dragging_ && moving && dt > 0) {
        Vector2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity, axis);
            float off = At(offset, axis);
            if (movementType == MovementType::Elastic && off != 0) {
                float p = At(position, axis);
                // A wheel step past the edge is pulled back more gently in this pass.
                float smoothTime = elasticity * (scrolling_ ? 3.0f : 1.0f);
                float next = SpringTowards(p, p + off, speed, smoothTime, dt);
                if (std::abs(p + off - next) < kSettled) {
                    next = p + off;
                    speed = 0;
                }
                At(position, axis) = next;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: 0.135 keeps
                // about 97% of the speed over a 1/60 second frame.
                speed *= std::pow(decelerationRate, dt);
                // Decay alone would never reach zero; below one pixel per second the glide ends.
                if (std::abs(speed) < 1) speed = 0;
                At(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position = position + CalculateOffset(position - ContentPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && previous_) {
        Vector2 now = (ContentPosition() - previous_->position) * (1 / dt);
        // Blends towards the measured speed, by a sixth of the difference at 60 frames a second
        // and fully from 0.1 seconds up. A finger held still thus lets the speed die away before
        // release.
        float t = std::min(1.0f, dt * 10);
        velocity = velocity + (now - velocity) * t;
    }
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;

    Rect view = ViewBounds(), bounds = ContentBounds();
    Vector2 position = ContentPosition();
    if (!previous_ || !(previous_->view == view) || !(previous_->content == bounds) ||
        !(previous_->position == position)) {
        UpdateScrollbars(CalculateOffset({0, 0}));
        onValueChanged.Invoke(normalizedPosition());
        // Stores the values read before the listeners ran, so content moved by a listener differs
        // at the next pass and is reported then.
        previous_ = Previous{view, bounds, position};
    }
    scrolling_ = false;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    Rect view = ViewBounds(), bounds = ContentBounds();
    if (Scrollbar* h = horizontalScrollbar_.get()) {
        // The handle shows the visible share and shrinks while the content is pulled past an edge:
        // 300 of 1000 gives 0.3, and 0.2 when pulled by 100.
        h->SetSize(bounds.width > 0 ? (view.width - std::abs(offset.x)) / bounds.width : 1);
        // Notifying here would call back into SetNormalizedOnAxis through the link and clear the
        // velocity.
        h->SetValueWithoutNotify(NormalizedOnAxis(0));
    }
    if (Scrollbar* v = verticalScrollbar_.get()) {
        v->SetSize(bounds.height > 0 ? (view.height - std::abs(offset.y)) / bounds.height : 1);
        v->SetValueWithoutNotify(NormalizedOnAxis(1));
    }
    OnScrollbarsUpdated();
}

void ScrollRect::OnDisable() {
    // Further OnDrag calls are ignored until a new OnBeginDrag, even if the view is enabled again
    // meanwhile.
    dragging_ = false;
    scrolling_ = false;
    velocity = {};
}

}  // namespace engine
