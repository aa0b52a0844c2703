// Recording plays and timing voices against the game clock.
#include "engine/audio/NullMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

// Simulates playback without sound: Play logs a record and adds a voice stamped with the game
// time, and Alive works out from the clock whether that voice still sounds. Ended voices stay in
// the list until the next Play removes them, so Find and PlayingClipNames check Alive as well.
// Stop removes a voice at once but leaves its play record.
bool NullMixer::Alive(const Voice& v) const {
    if (v.loop || v.pitch == 0) return true;
    // A 2 s clip at pitch 2 started at 1.0 s has played 1 s of its length by 1.5 s and ends at 2.0
    // s. The absolute value makes a negative pitch run out too.
    double played = (Time::timeAsDouble() - v.start) * std::abs(v.pitch);
    return played < v.clip->length();
}

const NullMixer::Voice* NullMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return Alive(v) ? &v : nullptr;
    return nullptr;
}

VoiceId NullMixer::Play(const AudioClipRef& clip, float volume, float pitch, bool loop,
                        bool oneShot) {
    if (!clip) return 0;
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return !Alive(v); }),
        voices_.end());
    // Ids count up from 1, which leaves 0 for a play without a clip.
    VoiceId id = nextId_++;
    double now = Time::timeAsDouble();
    voices_.push_back({id, clip, volume, pitch, loop, now});
    plays_.push_back({id, clip->name(), volume, pitch, loop, oneShot, now});
    return id;
}

void NullMixer::Stop(VoiceId voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

bool NullMixer::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

void NullMixer::SetVoiceVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
}

int NullMixer::CountPlays(const std::string& clipName) const {
    return static_cast<int>(std::count_if(
        plays_.begin(), plays_.end(), [&](const PlayRecord& p) { return p.clipName == clipName; }));
}

std::vector<std::string> NullMixer::PlayingClipNames() const {
    std::vector<std::string> names;
    for (const Voice& v : voices_)
        if (Alive(v)) names.push_back(v.clip->name());
    return names;
}

std::optional<float> NullMixer::VoiceVolume(VoiceId voice) const {
    if (const Voice* v = Find(voice)) return v->volume;
    return std::nullopt;
}

}  // namespace engine
