// The red house piece of a square template: a copy of the equipped theme's red house, placed on
// the square and drawn in its row.
#pragma once

#include "engine/core/Engine.h"

class RedHouses_Theme : public engine::Behaviour {
public:
    // Where the house sits on its square, relative to the square's house holder.
    engine::Vector3 houseOffset;

    void Start() override;
    void SetRedHouse();
    void SetRedHouse_OrderInLayer();
};
