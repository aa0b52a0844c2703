// The sound player's single-instance rule, its sources, the music tracks and the name lookups.
#include "game/common/SoundManager.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInstance.h"

using namespace engine;

// Plays named sounds and the music through one shared instance. Awake claims `instance` and gives
// each entry of `sounds` its own AudioSource; PlaySound and PlayOneShotSound check the
// "UserSoundOn" preference, look the name up and play it. The free functions at the end spare
// callers the check that an instance exists.
SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() {
    if (!ClaimSharedInstance(instance, this)) return;
    for (Sound& s : sounds) {
        auto* source = gameObject()->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = s.clip;
        source->volume = s.volume;
        source->pitch = s.pitch;
        source->loop = s.loop;
        // Playing and stopping go through this handle, which is why both check it first.
        s.source = source;
    }
}

void SoundManager::Start() {
    // A copy brought by a later scene is on its way out and must not restart the music.
    if (instance != this) return;
    StartGameMusic();
}

void SoundManager::OnDestroy() {
    ReleaseSharedInstance(instance, this);
}

bool SoundManager::SoundIsOn() {
    return PlayerPrefs::GetInt("UserSoundOn", 1) == 1;
}

Sound* SoundManager::Find(const std::string& name) {
    // When two entries share a name, the first one is used.
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void SoundManager::PlaySound(const std::string& name) {
    if (!SoundIsOn()) return;
    Sound* s = Find(name);
    if (!s) {
        Debug::LogWarning("Sound: " + name + " not found!");
        return;
    }
    if (s->source) s->source->Play();
}

void SoundManager::PlayOneShotSound(const std::string& name) {
    if (!SoundIsOn()) return;
    Sound* s = Find(name);
    if (!s) {
        Debug::LogWarning("Sound: " + name + " not found!");
        return;
    }
    // The clip is passed explicitly here, so an entry without one is skipped.
    if (s->source && s->clip) s->source->PlayOneShot(s->clip);
}

void SoundManager::StartGameMusic() {
    // The choice is kept even when the sound is off and PlaySound does nothing, since
    // StopGameMusic picks the track's name from it.
    currentMusicTrack = Random::Range(1, 3);
    PlaySound(currentMusicTrack == 1 ? "Music1" : "Music2");
}

void SoundManager::StopGameMusic() {
    // Any other number means that no track has been chosen yet.
    if (currentMusicTrack != 1 && currentMusicTrack != 2) return;
    const std::string name = currentMusicTrack == 1 ? "Music1" : "Music2";
    Sound* s = Find(name);
    if (!s) {
        Debug::LogWarning("Sound: " + name + " not found!");
        return;
    }
    // Not tied to the preference: the sound switch stores 0 before it calls this, and the music
    // must still stop.
    if (s->source) s->source->Stop();
}

void PlayNamedSound(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->PlaySound(name);
}
void PlayNamedOneShot(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->PlayOneShotSound(name);
}
