// The blue house piece of a square template: a copy of the equipped theme's blue house, placed
// on the square and drawn in its row. Also the placement both house pieces share.
#pragma once

#include "engine/core/Engine.h"

class BlueHouses_Theme : public engine::Behaviour {
public:
    void Start() override;
    void SetBlueHouse();
    void SetBlueHouse_OrderInLayer();
};

namespace house_piece {
// Where a house sits on its square, relative to the square's house holder.
inline constexpr engine::Vector3 kHouseOffset{0, 0.1f, 0};
// Copies `house` under the square's child 1 (the house holder the reveal shows).
void Place(engine::Behaviour& square, const engine::Prefab& house);
// Every part under child 1 that is switched on and is not an effect draws at order -y.
void OrderInLayer(engine::Behaviour& square);
}  // namespace house_piece
