// The debug switch, the group of debug-only objects it shows, and the developer's switch that
// both of them need.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UIImage.h"

// Debugging gives free wins and wipes the save, so an ordinary player never reaches it: the
// program turns the tools on for a developer (tollgrove --debug-tools), and without that
// "DebugOn" in the store means nothing and the version label in settings is only a label.
namespace debug_tools {
void Allow(bool allowed);
bool Allowed();
// The developer's switch is on and "DebugOn" is 1.
bool On();
}  // namespace debug_tools

// Shows green when debugging is on, red when off; a click flips "DebugOn" and reloads.
class TurnDebugOnAndOff : public engine::Behaviour {
public:
    int DebugOn = 0;
    engine::Handle<engine::UIImage> buttonImage;  // its own image if unset

    void Awake() override;
    // Refused, with a log line, without the developer's switch.
    void SwitchDebugOnOrOff();
};

// The debug-only objects of a scene, switched on when the scene starts with debugging on.
class DebugManager : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::GameObject>> debugButtons;
    void Start() override;
};
