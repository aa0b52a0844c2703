// A test level list: one button per anchor, "Level_1", "Level_2", ..., each loading that level.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

class TempraryLevelPopulate : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::GameObject>> anchors;
    engine::Prefab buttonTemplate;  // a button with a Text label somewhere inside

    void Start() override;
};
