// User-interface rectangles: anchors, pivot and size relative to the parent's rectangle.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;

// An axis-aligned rectangle: (x, y) is the bottom-left corner, y grows upwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}
    static Rect MinMax(Vector2 a, Vector2 b) {
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }

    // Edges count as inside: a finger on the border between two widgets hits the one on top.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The overlap of two rectangles; an empty rectangle (zero size) when they do not meet.
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        if (x1 < x0 || y1 < y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// The layout of one user-interface object. The object's Transform still carries the parent
// chain, its local scale and its local position, which is the pivot's place relative to the
// parent's pivot; `anchoredPosition` is the same point measured from the anchor reference
// point instead. Rotation is not part of the layout: rectangles stay axis-aligned.
//
// A root canvas's rectangle is its reference resolution, whatever its size fields say. When a
// rectangle changes size, anchors or pivot, every rectangle below it keeps its anchored
// position, so children stay where their anchors put them.
class RectTransform : public Behaviour {
public:
    // The RectTransform of `object`, added first if it has none.
    static RectTransform* Of(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    // Sets `sizeDelta` so that the rectangle gets this size with the current anchors.
    void SetSize(Vector2 size);

    // The rectangle in this object's own space (the pivot at the origin), before scaling.
    Rect rect() const;
    // The rectangle in canvas reference pixels, through every parent and local scale.
    Rect WorldRect() const;
    // Points between this object's own space and canvas reference pixels.
    Vector2 LocalToCanvas(Vector2 local) const;
    Vector2 CanvasToLocal(Vector2 canvasPoint) const;
    // How many canvas pixels one unit of this object's own space spans (its scale with its
    // parents' scales, up to the root canvas).
    Vector2 canvasScale() const;
    // The canvas this object is laid out in (the root of its canvas chain), or none.
    Canvas* rootCanvas() const;

private:
    // What the object tree says about this rectangle: the object of the outermost canvas above
    // (or on) it with that canvas and rectangle, and the parent's rectangle. It changes only
    // with the tree, so it is found again only after detail::generations.hierarchy has moved,
    // which keeps each layout question one walk up the parents instead of one per parent.
    struct Chain {
        std::uint64_t generation = 0;
        const GameObject* top = nullptr;
        Canvas* topCanvas = nullptr;
        const RectTransform* topRect = nullptr;
        const RectTransform* parentRect = nullptr;
    };
    const Chain& chain() const;
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    template <class Change>
    void ChangeKeepingAnchoredPositions(Change change);

    mutable Chain chain_;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
