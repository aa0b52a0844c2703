// The world's drawables in drawing order: sprites and particle glows, back to front.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
class ParticleSystemRenderer;
class SpriteRenderer;
}  // namespace engine

namespace engine::sdl {

// One thing to draw, in world units. Exactly one of `sprite` and `particles` is set.
struct WorldDrawable {
    const SpriteRenderer* sprite = nullptr;
    const ParticleSystemRenderer* particles = nullptr;
    int layer = 0;  // SortingLayer::ValueOf of the renderer's layer
    int order = 0;
    InstanceId creation = 0;  // the renderer's instance id: later components have larger ids
};

// Every enabled renderer of an active object with something to show (a sprite key and some
// alpha; a particle system that is playing), sorted by sorting layer, then sorting order, then
// creation order, so that equal orders draw in the order their pieces were made. Glows that sit
// under a canvas belong to the interface: they go to `canvasGlows` (when given), in the order
// found, and not into the world.
std::vector<WorldDrawable> CollectWorldDrawables(
    std::vector<const ParticleSystemRenderer*>* canvasGlows = nullptr);

// Where a sprite lands in the world: the rectangle before rotation (x, y bottom-left), the
// rotation about the pivot in degrees (counter-clockwise), and mirror flags.
struct WorldQuad {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 pivot;  // the world point the quad turns about
    float rotation = 0;
    bool flipX = false, flipY = false;
};
WorldQuad QuadFor(const Sprite& sprite, Vector3 position, Vector3 lossyScale, float rotationZ,
                  bool flipX, bool flipY);

}  // namespace engine::sdl
