// The shared sound player: every sound is played by name.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class SoundManager : public engine::Behaviour {
public:
    static SoundManager* instance;
    void Awake() override;
    void OnDestroy() override;
    void PlaySound(const std::string& name);
    void PlayOneShotSound(const std::string& name);
};

// Plays through the shared player when there is one (a scene tested alone may have none).
void PlayNamedSound(const std::string& name);
void PlayNamedOneShot(const std::string& name);
