// The mixer interface the running program installs, and the voices it plays.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// Identifies one playing sound; 0 is "no voice". Ids are never reused by a mixer.
using VoiceId = std::uint64_t;

// A voice plays a clip once (or loops until stopped) at a volume and pitch; pitch 2 plays it
// twice as fast. `oneShot` marks a play that overlaps others of its source, for mixers that
// treat those differently and for tests.
class AudioMixer {
public:
    virtual ~AudioMixer();
    virtual VoiceId Play(const AudioClipRef& clip, float volume, float pitch, bool loop,
                         bool oneShot) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    // Silences everything without stopping it.
    virtual void SetMasterMute(bool mute) = 0;
};

// Where sources find the mixer. Nothing is installed at first: sources are then silent and
// report that they are not playing. A mixer that is destroyed uninstalls itself.
class Audio {
public:
    static void SetMixer(AudioMixer* mixer);
    static AudioMixer* mixer();
};

}  // namespace engine
