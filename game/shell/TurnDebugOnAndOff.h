// The debug switch and the group of debug-only objects it shows.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UIImage.h"

// Shows green when debugging is on, red when off; a click flips "DebugOn" and reloads.
class TurnDebugOnAndOff : public engine::Behaviour {
public:
    int DebugOn = 0;
    engine::Handle<engine::UIImage> buttonImage;  // its own image if unset

    void Awake() override;
    void SwitchDebugOnOrOff();
};

// The debug-only objects of a scene, switched on when the scene starts with "DebugOn" at 1.
class DebugManager : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::GameObject>> debugButtons;
    void Start() override;
};
