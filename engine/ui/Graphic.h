// The base of everything a canvas draws: colour, touch targeting and colour cross-fades.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Mask;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Whether touches can land on this graphic; a graphic that is not a target is seen
    // through by the event system.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;  // added when the object has none yet
    Canvas* canvas() const;                // the nearest canvas up the parent chain

    // Colour transitions (a button's states) tint the graphic without touching `color`; the
    // window layer draws `drawColor()`, the product of the two.
    Color tint() const;
    Color drawColor() const;
    // Fades the tint to `target` over `duration` seconds of game time, ending exactly on it;
    // a duration of 0 or less changes it at once. Without `useAlpha` the tint keeps its alpha.
    void CrossFadeColor(Color target, float duration, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration);

    // The rectangle the masks above (and on) this graphic leave visible, in canvas reference
    // pixels; none when no mask applies.
    std::optional<Rect> ClipRect() const;
    // Whether a touch at this canvas point lands on the graphic: enabled on an active object,
    // a touch target, inside its rectangle and inside every mask above it.
    bool Raycast(Vector2 canvasPoint) const;

protected:
    Graphic() = default;

private:
    // The masks on this object and the objects above it, nearest first, as the tree had them
    // at `masksGeneration_`; whether each one clips is asked as it is used.
    mutable std::uint64_t masksGeneration_ = 0;
    mutable std::vector<const Mask*> masks_;
    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
};

}  // namespace engine
