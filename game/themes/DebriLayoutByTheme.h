// One theme's scattered debris: the layouts the board's dressing picks from for grass and water.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

// A layout template has three groups as its children, drawn at the square's row order,
// one below it and two below it (front to back).
struct DebriLayoutByTheme {
    std::string name;  // for whoever edits the catalogue; the game never reads it
    std::vector<engine::Prefab> grassDebriLayouts;
    std::vector<engine::Prefab> waterDebriLayouts;
};
