// The blue house piece of a square template: a copy of the equipped theme's blue house, placed
// on the square and drawn in its row. Also the placement both house pieces share.
#pragma once

#include "engine/core/Engine.h"

class BlueHouses_Theme : public engine::Behaviour {
public:
    // Where the house sits on its square, relative to the square's house holder.
    engine::Vector3 houseOffset;

    void Start() override;
    void SetBlueHouse();
    void SetBlueHouse_OrderInLayer();
};

namespace house_piece {
// Copies `house` under the square's child 1 (the house holder the reveal shows), at `offset`
// from it.
void Place(engine::Behaviour& square, const engine::Prefab& house, engine::Vector3 offset);
// Every part under child 1 that is switched on and is not an effect draws at order -y.
void OrderInLayer(engine::Behaviour& square);
}  // namespace house_piece
