// The audio source: one clip on its own voice that restarts, plus overlapping one-shots.
#pragma once

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

// Plays through the installed mixer (Audio::mixer()). Changes to `volume` and `mute` reach
// sounds already playing at the next frame; `pitch` and `loop` apply from the next Play.
// A source that is disabled, deactivated or destroyed stops all its sounds.
class AudioSource : public Behaviour {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;        // silent, but still playing
    bool playOnAwake = true;  // plays `clip` whenever the source becomes active and enabled

    // Starts `clip` from the beginning on this source's voice; a sound already playing there
    // stops first. One-shots carry on.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays a clip once, over whatever this source is already playing.
    void PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale = 1);
    // Whether the clip started by Play is still sounding (one-shots do not count).
    bool isPlaying() const;

    void OnEnable() final;
    void OnDisable() final;
    void Update() final;

private:
    AudioMixer* CurrentMixer();
    float Loudness(float scale) const { return mute ? 0.0f : volume * scale; }

    // The mixer the voices below were started on; compared, never followed, as the program
    // may have installed another since.
    const AudioMixer* voicesMixer_ = nullptr;
    VoiceId voice_ = 0;
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
