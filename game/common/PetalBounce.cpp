// The sway and the spin, one step a frame.
#include "game/common/PetalBounce.h"

#include <cmath>

#include "engine/core/Time.h"

using namespace engine;

void PetalBounce::Update() {
    transform().localEulerAngles.z = maxRotation * std::sin(Time::time() * speed);
}

void Rotate::Start() {
    angle = transform().localEulerAngles;
}

void Rotate::Update() {
    angle.y += 100 * Time::deltaTime();
    transform().localEulerAngles = angle;
}
