// Layout of user-interface rectangles through the parent chain, in canvas reference pixels.
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
// A zero scale has no inverse, so the result is 0 rather than an infinity or NaN that would spread
// through the layout.
float SafeDivide(float a, float b) {
    return b == 0 ? 0.0f : a / b;
}

}  // namespace

RectTransform* RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt;
    return object.AddComponent<RectTransform>();
}

// Answers from the cache until the hierarchy generation moves. The returned reference is to
// `chain_` itself, so a later rebuild overwrites what it shows.
const RectTransform::Chain& RectTransform::chain() const {
    if (chain_.generation == detail::generations.hierarchy) return chain_;
    Chain c;
    c.generation = detail::generations.hierarchy;
    // The outermost canvas above (or on) this object is the space every rectangle below it is
    // measured in.
    for (const Transform* p = &transform(); p; p = p->parent()) {
        // The walk does not stop at the first canvas: each one found higher up replaces the last,
        // so with nested canvases the outermost remains.
        if (Canvas* canvas = p->gameObject()->GetComponent<Canvas>()) {
            c.top = p->gameObject();
            c.topCanvas = canvas;
        }
    }
    if (c.top) c.topRect = c.top->GetComponent<RectTransform>();
    // A plain object in the chain is a point at its own origin.
    if (const Transform* parent = transform().parent())
        c.parentRect = parent->gameObject()->GetComponent<RectTransform>();
    chain_ = c;
    return chain_;
}

// Without a parent rectangle this is empty at the origin, so anchors add no size and the anchor
// reference is (0, 0).
Rect RectTransform::ParentRect() const {
    const RectTransform* parent = chain().parentRect;
    return parent ? parent->rect() : Rect{};
}

// The point between the two anchors picked by the pivot, in the parent's space. For a parent 200
// wide with pivot 0.5, its left edge is -100; anchors 0.25 to 0.75 with pivot 0 give -100 + 200 *
// 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    Vector2 at = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return p.min() + Mul(p.size(), at);
}

// Sizes are resolved recursively through ParentRect until the root canvas or a missing parent
// rectangle. With a parent 400 wide, anchors 0 to 1 and a size delta of -20, the width is 380, and
// a pivot of 0.5 puts x at -190.
Rect RectTransform::rect() const {
    Vector2 size;
    const Chain& c = chain();
    if (c.top == gameObject()) {
        size = c.topCanvas->referenceResolution;
    } else {
        size = Mul(ParentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    return transform().localPosition.xy() - AnchorReference();
}

// Only x and y are written; the depth in localPosition.z stays as it was.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    Vector2 p = AnchorReference() + value;
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
}

// Only local positions are stored, so anchored positions must be read before `change` moves the
// reference points and written back after it. Say a parent with pivot 0.5 grows from 200 to 300
// wide: a child anchored to its right edge at local x 90 (anchored -10) goes to 140. The order of
// restoring does not matter, as references depend on sizes, anchors and pivots, not on positions.
template <class Change>
void RectTransform::ChangeKeepingAnchoredPositions(Change change) {
    std::vector<std::pair<Handle<RectTransform>, Vector2>> kept;
    gameObject()->VisitTree(
        [&](const GameObject& o) {
            for (RectTransform* rt : o.GetComponents<RectTransform>())
                kept.emplace_back(rt, rt->anchoredPosition());
            return true;
        },
        true);
    change();
    for (auto& [rt, position] : kept)
        if (rt) rt->SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    ChangeKeepingAnchoredPositions([&] { anchorMin_ = value; });
}
void RectTransform::SetAnchorMax(Vector2 value) {
    ChangeKeepingAnchoredPositions([&] { anchorMax_ = value; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeKeepingAnchoredPositions([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vector2 value) {
    ChangeKeepingAnchoredPositions([&] { pivot_ = value; });
}
void RectTransform::SetSizeDelta(Vector2 value) {
    ChangeKeepingAnchoredPositions([&] { sizeDelta_ = value; });
}
// The inverse of the size sum in rect(): for a parent 400 wide and anchors 0 to 1, asking for 380
// stores -20. A root canvas's rectangle does not follow it.
void RectTransform::SetSize(Vector2 size) {
    SetSizeDelta(size - Mul(ParentRect().size(), anchorMax_ - anchorMin_));
}

// Climbs one parent at a time and ends at the root canvas, whose own position and scale are not
// applied. Without a canvas every transform up to the topmost object is applied.
Vector2 RectTransform::LocalToCanvas(Vector2 local) const {
    const Chain& c = chain();
    Vector2 q = local;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (t->gameObject() == c.top) {
            // The root canvas spans its reference resolution with the origin bottom-left.
            Vector2 size = c.topCanvas->referenceResolution;
            Vector2 pivot = c.topRect ? c.topRect->pivot_ : Vector2{0.5f, 0.5f};
            return q + Mul(pivot, size);
        }
        // Scale comes before position: with scale 2 and position 10, local 3 becomes 16.
        q = t->localPosition.xy() + Mul(t->localScale.xy(), q);
    }
    return q;
}

// Stops below the root canvas, as LocalToCanvas does; the two must cover the same objects for
// CanvasToLocal to invert the mapping.
Vector2 RectTransform::canvasScale() const {
    const GameObject* top = chain().top;
    Vector2 s{1, 1};
    for (const Transform* t = &transform(); t && t->gameObject() != top; t = t->parent())
        s = Mul(s, t->localScale.xy());
    return s;
}

// With no rotation the mapping is an origin plus a scale per axis. Origin 100 and scale 2 turn
// canvas 130 into local 15.
Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const {
    Vector2 origin = LocalToCanvas({0, 0});
    Vector2 s = canvasScale();
    return {SafeDivide(canvasPoint.x - origin.x, s.x), SafeDivide(canvasPoint.y - origin.y, s.y)};
}

// A negative scale swaps the corners, so MinMax sorts them again.
Rect RectTransform::WorldRect() const {
    Rect r = rect();
    return Rect::MinMax(LocalToCanvas(r.min()), LocalToCanvas(r.max()));
}

Canvas* RectTransform::rootCanvas() const {
    return chain().topCanvas;
}

}  // namespace engine
