// A vertical menu list that opens at its top.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Scrollbar.h"

class MainSrollListMechanics : public engine::Behaviour {
public:
    engine::Handle<engine::Scrollbar> scrollbar;  // none: the list's own vertical scroll bar

    void Start() override;
};
