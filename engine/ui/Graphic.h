// The base of everything a canvas draws: colour, touch targeting and colour cross-fades.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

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
    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
};

}  // namespace engine
