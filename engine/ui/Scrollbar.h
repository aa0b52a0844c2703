// The scrollbar: a value 0..1 and a handle size, shown by the handle's anchors.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A scroll view that links a scrollbar keeps the two in step; the scrollbar itself takes no
// touches here (the game's lists scroll by their content).
class Scrollbar : public Behaviour {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> handleRect;  // its anchors follow value and size along the axis
    int numberOfSteps = 0;             // more than 1: the value snaps to that many steps
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Kept within 0..1 (not a number counts as 0); listeners hear of a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float size() const { return size_; }
    void SetSize(float size);  // kept within 0..1
    bool horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }

private:
    float Prepare(float value) const;
    void UpdateHandle();
    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace engine
