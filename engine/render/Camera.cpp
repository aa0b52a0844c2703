// Camera lookups and screen/world conversions.
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

namespace engine {

// Picks the camera to draw with, preferring the first enabled one tagged MainCamera, then the
// first enabled one, else null, and converts points between screen pixels and the world for an
// orthographic view that ignores rotation.
Camera* Camera::main() {
    Camera* fallback = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 eye = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // Gives -0.5 to 0.5 across the screen: x = 600 of 800 is 0.25, which with halfW = 10 lies 5
    // units right of the eye.
    float nx = screen.x / static_cast<float>(Screen::width()) - 0.5f;
    float ny = screen.y / static_cast<float>(Screen::height()) - 0.5f;
    return {eye.x + nx * 2 * halfW, eye.y + ny * 2 * halfH, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 eye = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    float sx = ((world.x - eye.x) / (2 * halfW) + 0.5f) * static_cast<float>(Screen::width());
    float sy = ((world.y - eye.y) / (2 * halfH) + 0.5f) * static_cast<float>(Screen::height());
    return {sx, sy, world.z - eye.z};
}

}  // namespace engine
