// What the themes menu's records need of the carousel that shows them: a refresh of the preview
// and the master button once the records change.
#pragma once

#include "engine/core/Engine.h"

// The carousel implements it; the records hold a handle to it, set in the scene.
class ThemeCarousel : public engine::Behaviour {
public:
    // The preview and the buy, equip or equipped button for the centred theme.
    virtual void UpdateThemePreviewAndMasterButton() = 0;
};
