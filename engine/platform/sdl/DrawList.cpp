// Collecting and ordering the world's renderers for the frame's drawing.
#include "engine/platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Particles.h"

namespace engine::sdl {

std::vector<WorldDrawable> CollectWorldDrawables() {
    std::vector<WorldDrawable> out;
    if (!Engine::Exists()) return out;
    Engine::Get().VisitAllObjects([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (!r->enabled() || !r->sprite.valid() || r->color.a <= 0) continue;
                out.push_back({r, nullptr, SortingLayer::ValueOf(r->sortingLayerName),
                               r->sortingOrder, r->GetInstanceID()});
            } else if (auto* p = dynamic_cast<const ParticleSystemRenderer*>(c.get())) {
                if (!p->enabled() || p->material.key.empty() || p->material.color.a <= 0) continue;
                // A renderer without an emitter beside it shows its glow whenever it is on.
                auto* system = o.GetComponent<ParticleSystem>();
                if (system && (!system->enabled() || !system->isPlaying())) continue;
                out.push_back({nullptr, p, SortingLayer::ValueOf(p->sortingLayerName),
                               p->sortingOrder, p->GetInstanceID()});
            }
        }
    });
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
