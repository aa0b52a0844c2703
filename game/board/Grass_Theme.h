// The grass piece of a square template: gives the three grass variants, their dirt and their
// edges the equipped theme's pictures when the square starts.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class Grass_Theme : public engine::Behaviour {
public:
    void Start() override { SetGrassSprites(); }

    void SetGrassSprites();
    void SetGrass1();
    void SetGrass2();
    void SetGrass3();

private:
    // Variant k (1 to 3) of the grass group: its own picture, its child 0 the dirt along the
    // bottom, its children 1 to 3 the trim on the left, right and top edges.
    void SetVariant(int k, const engine::Sprite& grass, const engine::Sprite& trim);
};
