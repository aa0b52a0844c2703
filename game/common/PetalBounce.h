// Small motions that run by themselves: a swaying petal and a spinner.
#pragma once

#include "engine/core/Engine.h"

// Sways about the view axis: maxRotation x sin(time x speed) degrees.
class PetalBounce : public engine::Behaviour {
public:
    float speed = 3;
    float maxRotation = 20;  // degrees
    void Update() override;
};

// Turns about its y axis at 100 degrees a second from the angles it started with.
class Rotate : public engine::Behaviour {
public:
    engine::Vector3 angle;  // Euler angles
    void Start() override;
    void Update() override;
};
