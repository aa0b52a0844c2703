// One picture of the themes preview board, named by its preview key.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class ThemePreviewLookup : public engine::Behaviour {
public:
    std::string key;  // one of ThemePreviewMechanics::PreviewKeys()

    void UpdateImageSprite(const engine::Sprite& sprite);
};
