// Audio source playback on the installed mixer: restarts, one-shots, stop, volume and mute.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

// Drives one main voice and a list of one-shot voices on whichever mixer is installed. Play, Stop,
// PlayOneShot and Update get the mixer from CurrentMixer, which forgets all held voice ids when
// the mixer has changed, since an id means something only to the mixer that issued it. Update then
// passes volume and mute on to the voices and drops one-shots that have ended.
AudioMixer* AudioSource::CurrentMixer() {
    AudioMixer* mixer = Audio::mixer();
    if (mixer != voicesMixer_) {
        voice_ = 0;
        oneShots_.clear();
        voicesMixer_ = mixer;
    }
    return mixer;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    AudioMixer* mixer = CurrentMixer();
    if (!mixer || !clip) return;
    if (voice_) mixer->Stop(voice_);
    voice_ = mixer->Play(clip, Loudness(1), pitch, loop, false);
}

void AudioSource::Stop() {
    AudioMixer* mixer = CurrentMixer();
    if (!mixer) return;
    if (voice_) mixer->Stop(voice_);
    for (const OneShot& s : oneShots_) mixer->Stop(s.voice);
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Debug::LogWarning("PlayOneShot was called with no audio clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    AudioMixer* mixer = CurrentMixer();
    if (!mixer) return;
    VoiceId v = mixer->Play(oneShotClip, Loudness(volumeScale), pitch, false, true);
    // Id 0 means no voice was started, so there is nothing to track.
    if (v) oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
    // Being const, this can't drop stale ids as CurrentMixer does; it compares the mixers and
    // answers false after a change.
    AudioMixer* mixer = Audio::mixer();
    return mixer && mixer == voicesMixer_ && voice_ && mixer->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    AudioMixer* mixer = CurrentMixer();
    if (!mixer) return;
    if (voice_) mixer->SetVoiceVolume(voice_, Loudness(1));
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return !mixer->IsPlaying(s.voice); }),
                    oneShots_.end());
    // With volume 0.5, a one-shot of scale 0.8 gets 0.4, or 0 when muted.
    for (const OneShot& s : oneShots_) mixer->SetVoiceVolume(s.voice, Loudness(s.volumeScale));
}

}  // namespace engine
