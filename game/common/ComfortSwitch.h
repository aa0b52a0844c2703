// A settings entry that turns one comfort setting on and off, with a tick or a cross beside its
// name.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIImage.h"

class ComfortSwitch : public engine::Behaviour {
public:
    std::string prefsKey;
    engine::Sprite onImage, offImage;
    engine::Handle<engine::UIImage> stateImage;

    void Start() override { ShowState(); }
    void SwitchOnClick();
    void ShowState();
};
