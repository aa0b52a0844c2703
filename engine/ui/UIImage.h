// The user-interface image: a sprite drawn in a rectangle, whole or partly filled.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Named UIImage because engine::Image is the pixel image of engine/render.
class UIImage : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;  // an empty key draws a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // kept within 0..1; not a number counts as 0

    // Where the sprite is drawn, in canvas reference pixels: the whole rectangle, or with
    // `preserveAspect` the largest centred part of it with the sprite's proportions.
    Rect DrawRect() const;
    // The part of DrawRect that a horizontal or vertical fill shows (all of it otherwise; a
    // radial fill is drawn from fillAmount, fillOrigin and fillClockwise).
    Rect FilledRect() const;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

private:
    float fillAmount_ = 1;
};

}  // namespace engine
