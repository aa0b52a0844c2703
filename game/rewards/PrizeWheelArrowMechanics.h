// The prize wheel's pointer: it clicks whenever one of the wheel's click colliders passes it.
#pragma once

#include "engine/core/Engine.h"

class PrizeWheelArrowMechanics : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
