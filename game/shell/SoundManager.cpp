// The sound player's single-instance rule and the name lookups.
#include "game/shell/SoundManager.h"

using namespace engine;

// Keeps one sound player alive across scene loads and lets callers play by name without holding
// it; with no player, the call does nothing.
SoundManager* SoundManager::instance = nullptr;

void SoundManager::Awake() {
    if (!instance) {
        instance = this;
        DontDestroyOnLoad(gameObject());
    } else if (instance != this) {
        // A later copy never becomes the instance, so its OnDestroy leaves the pointer alone.
        Destroy(gameObject());
    }
}
void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void SoundManager::PlaySound(const std::string&) {}
void SoundManager::PlayOneShotSound(const std::string&) {}

void PlayNamedSound(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->PlaySound(name);
}
void PlayNamedOneShot(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->PlayOneShotSound(name);
}
