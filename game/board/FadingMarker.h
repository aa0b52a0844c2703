// A hint marker that shows for a moment, fades out and removes itself (the tutorial's crosses).
#pragma once

#include "engine/core/Engine.h"

class FadingMarker : public engine::Behaviour {
public:
    float holdSeconds = 1;  // shown as made
    float fadeSeconds = 1;  // then thinned out to nothing, and the marker goes

    void Start() override;

private:
    engine::Routine HoldFadeAndRemove();
};
