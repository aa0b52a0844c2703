// The help pages that drop in over the board; the board opens them after mistakes on tutorials.
#pragma once

#include "engine/core/Engine.h"

class HelpMenuMechanics : public engine::Behaviour {
public:
    int currentIndex = 0;
    int maxIndex = 0;
    bool isOpen = false;
    void HelpButtonCommand() { isOpen = true; }
    void FirstSecret() {
        currentIndex = 3;
        maxIndex = 3;
        HelpButtonCommand();
    }
};
