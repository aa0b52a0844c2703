// The settings panel's sound switch: turns every sound and the music off and on.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIImage.h"

class SoundButtonMechanics : public engine::Behaviour {
public:
    int soundOn = 1;  // 1 on, anything else off
    engine::Sprite soundOnImage, soundOffImage;
    engine::Handle<engine::UIImage> buttonImage;  // the button's picture; its own image if unset

    void Awake() override;
    void Start() override;

    void SoundButtonOnClick();
    void TurnOffSound();
    void TurnOnSound();
    void SetSoundImages();
};
