// Graphic colour tints over game time, mask clipping and hit tests.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(*gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

Color Graphic::tint() const {
    // Read from the clock instead of stepped by a hook: a fade started in this frame has
    // advanced by one frame time at the next frame, whatever order behaviours update in.
    double elapsed = Time::timeAsDouble() - fadeStart_;
    if (fadeDuration_ <= 0 || elapsed >= fadeDuration_) return fadeTo_;
    return Color::Lerp(fadeFrom_, fadeTo_, static_cast<float>(elapsed / fadeDuration_));
}

Color Graphic::drawColor() const {
    Color t = tint();
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

void Graphic::CrossFadeColor(Color target, float duration, bool useAlpha) {
    Color now = tint();
    if (!useAlpha) target.a = now.a;
    fadeFrom_ = now;
    fadeTo_ = target;
    fadeStart_ = Time::timeAsDouble();
    fadeDuration_ = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
    Color target = tint();
    target.a = alpha;
    CrossFadeColor(target, duration, true);
}

std::optional<Rect> Graphic::ClipRect() const {
    if (masksGeneration_ != detail::generations.hierarchy) {
        masks_.clear();
        for (const Transform* t = &transform(); t; t = t->parent())
            for (const Mask* m : t->gameObject()->GetComponents<Mask>()) masks_.push_back(m);
        masksGeneration_ = detail::generations.hierarchy;
    }
    std::optional<Rect> clip;
    for (const Mask* m : masks_) {
        if (!m->isActiveAndEnabled()) continue;
        Rect r = m->MaskRect();
        clip = clip ? clip->Intersect(r) : r;
    }
    return clip;
}

bool Graphic::Raycast(Vector2 canvasPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    if (!rectTransform()->WorldRect().Contains(canvasPoint)) return false;
    std::optional<Rect> clip = ClipRect();
    return !clip || clip->Contains(canvasPoint);
}

}  // namespace engine
