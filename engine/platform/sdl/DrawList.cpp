// Collecting and ordering the world's renderers for the frame's drawing.
#include "engine/platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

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

// What a behaviour's class draws, found once per class: a dynamic cast per behaviour and
// frame is a good part of a large board's frame.
enum class Draws { Nothing, Sprite, Particles };
Draws WhatItDraws(const Behaviour& b) {
    static std::unordered_map<const std::type_info*, Draws> known;
    const std::type_info* type = &typeid(b);
    auto it = known.find(type);
    if (it != known.end()) return it->second;
    Draws d = dynamic_cast<const SpriteRenderer*>(&b)           ? Draws::Sprite
              : dynamic_cast<const ParticleSystemRenderer*>(&b) ? Draws::Particles
                                                                : Draws::Nothing;
    return known.emplace(type, d).first->second;
}

}  // namespace

std::vector<WorldDrawable> CollectWorldDrawables(
    std::vector<const ParticleSystemRenderer*>* canvasGlows) {
    std::vector<WorldDrawable> out;
    if (canvasGlows) canvasGlows->clear();
    if (!Engine::Exists()) return out;
    Engine& engine = Engine::Get();
    LayerValues layer;
    // Inactive branches are skipped whole, so nothing below them is looked at.
    auto visit = [&](const GameObject& o) {
        for (Behaviour* b : o.behaviours()) {
            const Draws draws = WhatItDraws(*b);
            if (draws == Draws::Sprite) {
                auto* r = static_cast<const SpriteRenderer*>(b);
                if (!r->enabled() || !r->sprite.valid() || r->color.a <= 0) continue;
                out.push_back(
                    {r, nullptr, layer(r->sortingLayerName), r->sortingOrder, r->GetInstanceID()});
            } else if (draws == Draws::Particles) {
                auto* p = static_cast<const ParticleSystemRenderer*>(b);
                if (!p->enabled() || p->material.key.empty() || p->material.color.a <= 0) continue;
                // A renderer without an emitter beside it shows its glow whenever it is on.
                auto* system = o.GetComponent<ParticleSystem>();
                if (system && (!system->enabled() || !system->isPlaying())) continue;
                if (o.GetComponentInParent<Canvas>()) {
                    if (canvasGlows) canvasGlows->push_back(p);
                    continue;
                }
                out.push_back(
                    {nullptr, p, layer(p->sortingLayerName), p->sortingOrder, p->GetInstanceID()});
            }
        }
        return true;
    };
    for (Scene* scene : {&engine.persistentScene(), &engine.activeScene()})
        for (const auto& root : scene->rootObjects()) root->VisitTree(visit, false);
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
