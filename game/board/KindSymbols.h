// Colour-blind symbols: with the setting on, every rule square carries a small symbol of its
// kind, so that water, green and red squares differ without their colours.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class CreateBoard;

class KindSymbols : public engine::Behaviour {
public:
    engine::Handle<CreateBoard> gameBoard;
    engine::Sprite waterSymbol, greenSymbol, redSymbol;
    engine::Vector3 offset;  // from the square's centre
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The board builds its squares when it starts; the symbols go on once it has.
    void Update() override;

private:
    bool placed_ = false;
};
