// The installed mixer.
#include "engine/audio/AudioMixer.h"

namespace engine {

namespace {
// Holds one non-owning pointer to the mixer in use, which is null until SetMixer is called.
AudioMixer* installed = nullptr;
}  // namespace

AudioMixer::~AudioMixer() {
    // Destroying a mixer that was already replaced must leave its successor installed.
    if (installed == this) installed = nullptr;
}

void Audio::SetMixer(AudioMixer* mixer) {
    installed = mixer;
}
AudioMixer* Audio::mixer() {
    return installed;
}

}  // namespace engine
