// Collecting and ordering the world's renderers for the frame's drawing.
#include "engine/platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Particles.h"
#include "engine/ui/Canvas.h"

namespace engine::sdl {

namespace {

// Most renderers share a handful of layer names: remember the last one looked up.
class LayerValues {
public:
    int operator()(const std::string& name) {
        if (name != lastName_) {
            lastName_ = name;
            lastValue_ = SortingLayer::ValueOf(name);
        }
        return lastValue_;
    }

private:
    std::string lastName_ = "\n";  // no layer is called that
    int lastValue_ = 0;
};

// What a behaviour's class draws.
enum class Draws { Nothing, Sprite, Particles };
Draws WhatItDraws(Behaviour& b) {
    if (detail::ComponentCast<SpriteRenderer>(&b)) return Draws::Sprite;
    if (detail::ComponentCast<ParticleSystemRenderer>(&b)) return Draws::Particles;
    return Draws::Nothing;
}

// The renderers of active objects in tree order, with what the tree says about each (a glow's
// emitter beside it, whether it sits under a canvas), as the tree was at `generation`: a large
// board has thousands of behaviours of which only the renderers matter to the drawing.
struct Renderer {
    const Behaviour* behaviour = nullptr;
    Draws draws = Draws::Nothing;
    const ParticleSystem* system = nullptr;
    bool underCanvas = false;
};
struct Renderers {
    std::uint64_t generation = 0;
    std::vector<Renderer> list;
};

const std::vector<Renderer>& ActiveRenderers(Engine& engine) {
    static Renderers found;
    if (found.generation == detail::generations.hierarchy) return found.list;
    found.list.clear();
    for (Behaviour* b : engine.ActiveBehaviours()->behaviours) {
        const Draws draws = WhatItDraws(*b);
        if (draws == Draws::Nothing) continue;
        Renderer r{b, draws};
        if (draws == Draws::Particles) {
            const GameObject& o = *b->gameObject();
            r.system = o.GetComponent<ParticleSystem>();
            r.underCanvas = o.GetComponentInParent<Canvas>() != nullptr;
        }
        found.list.push_back(r);
    }
    found.generation = detail::generations.hierarchy;
    return found.list;
}

}  // namespace

std::vector<WorldDrawable> CollectWorldDrawables(
    std::vector<const ParticleSystemRenderer*>* canvasGlows) {
    std::vector<WorldDrawable> out;
    if (canvasGlows) canvasGlows->clear();
    if (!Engine::Exists()) return out;
    LayerValues layer;
    // Inactive branches are skipped whole, so nothing below them is looked at.
    for (const Renderer& found : ActiveRenderers(Engine::Get())) {
        if (found.draws == Draws::Sprite) {
            auto* r = static_cast<const SpriteRenderer*>(found.behaviour);
            if (!r->enabled() || !r->sprite.valid() || r->color.a <= 0) continue;
            out.push_back(
                {r, nullptr, layer(r->sortingLayerName), r->sortingOrder, r->GetInstanceID()});
        } else {
            auto* p = static_cast<const ParticleSystemRenderer*>(found.behaviour);
            if (!p->enabled() || p->material.key.empty() || p->material.color.a <= 0) continue;
            // A renderer without an emitter beside it shows its glow whenever it is on.
            const ParticleSystem* system = found.system;
            if (system && (!system->enabled() || !system->isPlaying())) continue;
            if (found.underCanvas) {
                if (canvasGlows) canvasGlows->push_back(p);
                continue;
            }
            out.push_back(
                {nullptr, p, layer(p->sortingLayerName), p->sortingOrder, p->GetInstanceID()});
        }
    }
    std::sort(out.begin(), out.end(), [](const WorldDrawable& a, const WorldDrawable& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.creation < b.creation;
    });
    return out;
}

WorldQuad QuadFor(const Sprite& sprite, Vector3 position, Vector3 lossyScale, float rotationZ,
                  bool flipX, bool flipY) {
    WorldQuad q;
    Vector2 size = sprite.worldSize();
    float w = size.x * std::fabs(lossyScale.x), h = size.y * std::fabs(lossyScale.y);
    // A negative scale mirrors the sprite about its pivot, like a flip does.
    bool mirrorX = flipX != (lossyScale.x < 0), mirrorY = flipY != (lossyScale.y < 0);
    float px = mirrorX ? 1 - sprite.pivot.x : sprite.pivot.x;
    float py = mirrorY ? 1 - sprite.pivot.y : sprite.pivot.y;
    q.x = position.x - px * w;
    q.y = position.y - py * h;
    q.width = w;
    q.height = h;
    q.pivot = {position.x, position.y};
    q.rotation = rotationZ;
    q.flipX = mirrorX;
    q.flipY = mirrorY;
    return q;
}

}  // namespace engine::sdl
