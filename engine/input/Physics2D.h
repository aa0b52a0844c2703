// 2D box colliders on named layers, point and ray casts, and trigger-enter events.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // registers unknown names (up to 32)
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string> names);
    static constexpr int kAllLayers = ~0;
};

class Collider2D : public Behaviour {
public:
    bool isTrigger = false;
    Vector2 offset;
    // World-space box as (min, max) corners.
    virtual std::pair<Vector2, Vector2> WorldBounds() const = 0;
    bool OverlapPoint(Vector2 world) const;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    std::pair<Vector2, Vector2> WorldBounds() const override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    // A cast with a zero direction tests the point itself.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e9f,
                                int layerMask = LayerMask::kAllLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kAllLayers);
    // The box under a screen point, seen through the camera.
    static RaycastHit2D RaycastFromScreen(const Camera& camera, Vector2 screenPoint,
                                          int layerMask = LayerMask::kAllLayers);
    // Run once per fixed step by the engine: new overlaps involving a trigger send
    // OnTriggerEnter2D to both objects' behaviours, ended ones OnTriggerExit2D.
    static void UpdateTriggers();
    static void ResetTriggers();
};

}  // namespace engine
