// The orthographic camera: what part of the world the screen shows, and conversions both ways.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the visible height in world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    // The first active camera tagged "MainCamera", else the first active camera.
    static Camera* main();

    float aspect() const;  // screen width / height
    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // screen pixels, origin bottom-left
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace engine
