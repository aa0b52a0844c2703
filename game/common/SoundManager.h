// The shared sound player: every sound is played by name, under the player's sound switch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/common/Sound.h"

class SoundManager : public engine::Behaviour {
public:
    static SoundManager* instance;

    std::vector<Sound> sounds;  // in scene order; the first entry of a name is the one played
    int currentMusicTrack = 0;  // 1 or 2 once music has started

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Restarts the sound on its own source.
    void PlaySound(const std::string& name);
    // Plays the sound's clip once over whatever its source plays already.
    void PlayOneShotSound(const std::string& name);
    void StartGameMusic();
    void StopGameMusic();

    // The sound switch as every play request sees it: "UserSoundOn", on unless it is set to
    // something other than 1.
    static bool SoundIsOn();
    Sound* Find(const std::string& name);
};

// Plays through the shared player when there is one (a scene tested alone may have none).
void PlayNamedSound(const std::string& name);
void PlayNamedOneShot(const std::string& name);
