// Scrollbar value and size, and the handle anchors that show them.
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns a value and a size, both held within 0..1, into anchors that place the handle. SetValue
// and SetValueWithoutNotify share Prepare, and each setter that stores something repositions the
// handle; SetValue alone tells listeners, and only when the prepared value differs from the stored
// one.
float Scrollbar::Prepare(float v) const {
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        float steps = static_cast<float>(numberOfSteps - 1);
        // With 5 steps, 0.3 becomes round(0.3 * 4) / 4 = 0.25.
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetValue(float v) {
    v = Prepare(v);
    if (v == value_) return;
    value_ = v;
    UpdateHandle();
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Prepare(v);
    UpdateHandle();
}

void Scrollbar::SetSize(float s) {
    size_ = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The handle travels over the 1 - size_ left free, so it stays inside the track: value 0.5 and
    // size 0.2 give anchors 0.4 to 0.6.
    float start = (reversed ? 1 - value_ : value_) * (1 - size_);
    float end = start + size_;
    if (horizontal()) {
        handle->SetAnchors({start, 0}, {end, 1});
    } else {
        handle->SetAnchors({0, start}, {1, end});
    }
}

}  // namespace engine
