// The silent mixer of headless runs and tests: records every play and keeps voices by game time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

// A voice "plays" for its clip's length divided by its pitch, in game time (Time::time()):
// started at 1.0 s, a 0.5 s clip at pitch 1 plays until 1.5 s. A looping voice, or one at
// pitch 0, plays until it is stopped.
class NullMixer : public AudioMixer {
public:
    struct PlayRecord {
        VoiceId voice = 0;
        std::string clipName;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
        double time = 0;  // game time of the play
    };

    VoiceId Play(const AudioClipRef& clip, float volume, float pitch, bool loop,
                 bool oneShot) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetMasterMute(bool mute) override { masterMute_ = mute; }

    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    int CountPlays(const std::string& clipName) const;
    // Clip names of the voices playing now, in the order they started.
    std::vector<std::string> PlayingClipNames() const;
    std::optional<float> VoiceVolume(VoiceId voice) const;  // none once the voice has ended
    bool masterMute() const { return masterMute_; }

private:
    struct Voice {
        VoiceId id;
        AudioClipRef clip;
        float volume;
        float pitch;
        bool loop;
        double start;
    };
    bool Alive(const Voice& v) const;
    const Voice* Find(VoiceId id) const;

    std::vector<PlayRecord> plays_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool masterMute_ = false;
};

}  // namespace engine
