// Particle effects as the game sees them: a renderer with a material and sorting, and play state.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystemRenderer : public Behaviour {
public:
    Material material;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

// The emitter itself; the window layer draws a simple glow or sparkle from its state.
class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1;
    bool isPlaying() const { return playing_; }
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    void OnEnable() override {
        if (playOnAwake) playing_ = true;
    }

private:
    bool playing_ = false;
};

}  // namespace engine
