// Image geometry: aspect fitting and the visible part of a filled image.
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Works out where a sprite is drawn and how much of it a straight fill reveals. DrawRect fits the
// sprite's proportions inside the world rectangle, and FilledRect cuts that result by the clamped
// fill amount.
void UIImage::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Rect UIImage::DrawRect() const {
    Rect r = rectTransform()->WorldRect();
    if (!preserveAspect || !sprite.valid() || sprite.sizePixels.x <= 0 ||
        sprite.sizePixels.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float spriteAspect = sprite.sizePixels.x / sprite.sizePixels.y;
    float w = r.width, h = r.height;
    // A rectangle wider than the sprite is limited by its height: a square sprite in 200 x 100 is
    // drawn 100 x 100.
    if (w / h > spriteAspect) {
        w = h * spriteAspect;
    } else {
        h = w / spriteAspect;
    }
    Vector2 c = r.center();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

Rect UIImage::FilledRect() const {
    Rect r = DrawRect();
    if (type != Type::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * fillAmount_;
        // Origin 1 keeps the right edge fixed: a width of 100 filled to 0.25 starts at r.x + 75.
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * fillAmount_;
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

void UIImage::SetNativeSize() {
    if (sprite.valid()) rectTransform()->SetSize(sprite.sizePixels);
}

}  // namespace engine
