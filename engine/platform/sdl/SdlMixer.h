// The SDL mixer behind the engine's audio interface: synthesised clips become mixer chunks.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine::sdl {

// Mono float samples at the clip's rate, resampled for `pitch` (2 plays twice as fast) to
// interleaved signed 16-bit frames at `deviceRate` with `channels` channels.
std::vector<Sint16> ConvertSamples(const std::vector<float>& samples, int clipRate, float pitch,
                                   int deviceRate, int channels);

class SdlMixer : public AudioMixer {
public:
    static constexpr int kChannels = 32;

    SdlMixer() = default;
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Opens the audio device; false with `error` when the machine has none.
    bool Open(std::string* error);
    bool open() const { return open_; }

    VoiceId Play(const AudioClipRef& clip, float volume, float pitch, bool loop,
                 bool oneShot) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetMasterMute(bool mute) override;

private:
    struct Chunk {
        AudioClipRef clip;  // held so that the clip's address is never reused while cached
        std::vector<Sint16> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClipRef& clip, float pitch);
    int ChannelOf(VoiceId voice) const;
    void ApplyVolume(int channel);

    bool open_ = false;
    bool muted_ = false;
    int rate_ = 44100, channels_ = 2;
    VoiceId nextId_ = 1;
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Chunk>> chunks_;
    VoiceId channelVoice_[kChannels] = {};
    float channelVolume_[kChannels] = {};
};

}  // namespace engine::sdl
