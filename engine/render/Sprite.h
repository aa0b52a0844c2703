// Sprites (an art key with size and pivot) and the renderers that place them in the world.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A picture by asset key; pixels are loaded lazily by the renderer, so headless runs never
// touch image files. An empty key is "no sprite".
struct Sprite {
    std::string key;
    Vector2 sizePixels{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    bool valid() const { return !key.empty(); }
    Vector2 worldSize() const { return {sizePixels.x / pixelsPerUnit, sizePixels.y / pixelsPerUnit}; }
    bool operator==(const Sprite& o) const { return key == o.key; }
    static Sprite Square(std::string key, float worldUnits = 1) {
        return Sprite{std::move(key), {100 * worldUnits, 100 * worldUnits}, {0.5f, 0.5f}, 100};
    }
};

// Sorting layers by name, drawn in the order they were registered.
class SortingLayer {
public:
    static int ValueOf(const std::string& name);  // registers unknown names at the end
};

class SpriteRenderer : public Behaviour {
public:
    Sprite sprite;
    Color color = Color::white();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
};

// A material: an art key and tint, for particle effects.
struct Material {
    std::string key;
    Color color = Color::white();
    bool operator==(const Material& o) const { return key == o.key && color == o.color; }
};

}  // namespace engine
