// Playing clips on SDL_mixer channels: chunk conversion and caching, voices, volumes, mute.
#include "engine/platform/sdl/SdlMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

// Resamples by linear interpolation and copies each value to every output channel. Pitch only
// changes the step through the source, so a higher pitch also plays shorter. The negated
// comparison rejects a NaN pitch along with zero and negative ones.
std::vector<Sint16> ConvertSamples(const std::vector<float>& samples, int clipRate, float pitch,
                                   int deviceRate, int channels) {
    std::vector<Sint16> out;
    if (samples.empty() || clipRate <= 0 || deviceRate <= 0 || channels <= 0 || !(pitch > 0))
        return out;
    // Source samples advanced per device frame.
    const double step = static_cast<double>(clipRate) * pitch / deviceRate;
    // The last frame lies on or before the last sample: 5 samples at a step of 0.5 give floor(4 /
    // 0.5) + 1 = 9 frames, at positions 0 to 4.
    const auto frames = static_cast<size_t>(std::floor((samples.size() - 1) / step)) + 1;
    out.reserve(frames * channels);
    for (size_t f = 0; f < frames; ++f) {
        double pos = f * step;
        size_t i = static_cast<size_t>(pos);
        double frac = pos - i;
        double a = samples[std::min(i, samples.size() - 1)];
        // At the last sample there is no next one, so it is blended with itself.
        double b = samples[std::min(i + 1, samples.size() - 1)];
        double v = std::clamp(a + (b - a) * frac, -1.0, 1.0);
        auto s = static_cast<Sint16>(std::lround(v * 32767));
        for (int c = 0; c < channels; ++c) out.push_back(s);
    }
    return out;
}

SdlMixer::~SdlMixer() {
    if (open_) {
        // Playback stops before the chunks are freed, and the chunks go before the device closes.
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks_) Mix_FreeChunk(c->chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMixer::Open(std::string* error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts to whatever the device really wants.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        if (error) *error = Mix_GetError();
        // With open_ still false the destructor will not undo the subsystem start, so it is undone
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // ChunkFor converts to the rate and channel count read back here, so they must be known before
    // any chunk is built.
    Mix_QuerySpec(&rate_, &format, &channels_);
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

Mix_Chunk* SdlMixer::ChunkFor(const AudioClipRef& clip, float pitch) {
    // Pitches are cached in hundredths: nothing the game plays needs finer steps.
    const int hundredths = std::max(1, static_cast<int>(std::lround(pitch * 100)));
    auto key = std::make_pair(clip.get(), hundredths);
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second->chunk;
    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    c->pcm =
        ConvertSamples(clip->samples(), clip->sampleRate(), hundredths / 100.0f, rate_, channels_);
    if (c->pcm.empty()) return nullptr;
    // SDL_mixer does not copy this buffer, so pcm must stay alive and unchanged as long as the
    // chunk. Moving the unique_ptr into the map leaves it in place.
    c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()),
                                 static_cast<Uint32>(c->pcm.size() * sizeof(Sint16)));
    if (!c->chunk) return nullptr;
    Mix_Chunk* chunk = c->chunk;
    chunks_.emplace(key, std::move(c));
    return chunk;
}

VoiceId SdlMixer::Play(const AudioClipRef& clip, float volume, float pitch, bool loop, bool) {
    if (!open_ || !clip || clip->sampleCount() == 0 || !(pitch > 0)) return 0;
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel is busy: drop this one
    VoiceId id = nextId_++;
    // Overwriting the id retires the channel's previous voice: ChannelOf no longer finds it, so
    // its old handle cannot affect the new sound.
    channelVoice_[channel] = id;
    channelVolume_[channel] = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(channel);
    return id;
}

// Zero marks a channel without a voice, so it is refused before the search. A voice that ended by
// itself keeps its id until the channel is reused, which is why IsPlaying also asks SDL_mixer.
int SdlMixer::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (int c = 0; c < kChannels; ++c)
        if (channelVoice_[c] == voice) return c;
    return -1;
}

void SdlMixer::ApplyVolume(int channel) {
    Mix_Volume(
        channel,
        muted_ ? 0 : static_cast<int>(std::lround(channelVolume_[channel] * MIX_MAX_VOLUME)));
}

void SdlMixer::Stop(VoiceId voice) {
    int c = ChannelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    channelVoice_[c] = 0;
}

bool SdlMixer::IsPlaying(VoiceId voice) const {
    int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c) != 0;
}

void SdlMixer::SetVoiceVolume(VoiceId voice, float volume) {
    int c = ChannelOf(voice);
    if (c < 0) return;
    channelVolume_[c] = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(c);
}

void SdlMixer::SetMasterMute(bool mute) {
    // The flag is stored even before Open, so voices started later begin muted. Each channel's own
    // volume is kept, and unmuting restores it.
    muted_ = mute;
    if (!open_) return;
    for (int c = 0; c < kChannels; ++c) ApplyVolume(c);
}

}  // namespace engine::sdl
