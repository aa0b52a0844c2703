// Drifting leaves: each leaf glides between two markers along an easing curve while it turns.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"

struct Leaf {
    engine::Handle<engine::GameObject> leaf;   // the object that moves
    engine::Handle<engine::GameObject> start;  // markers; their world positions are read once
    engine::Handle<engine::GameObject> end;
    std::function<float(float)> ease;  // 0..1 to 0..1; none is linear
    float duration = 1;
    float degrees = 360;
};

class LeafMovement : public engine::Behaviour {
public:
    std::vector<Leaf> leafs;

    void Start() override;

private:
    engine::Routine Drift(Leaf leaf, engine::Vector3 from, engine::Vector3 to);
};
