// One named sound of the sound player's table.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

struct Sound {
    std::string name;  // compared exactly
    engine::AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    engine::Handle<engine::AudioSource> source;  // made by the player at start-up
};
