// A mask: clips touches and drawing of everything under it to its own rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Mask : public Behaviour {
public:
    // Whether the graphic on the mask's own object is drawn, or only used to clip.
    bool showMaskGraphic = true;

    Rect MaskRect() const { return RectTransform::Of(*gameObject())->WorldRect(); }
};

}  // namespace engine
