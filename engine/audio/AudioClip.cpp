// Audio clip construction and length.
#include "engine/audio/AudioClip.h"

namespace engine {

// Moves the name and samples into an immutable shared clip, whose length follows from its sample
// count and rate.
std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int sampleRate,
                                                   std::vector<float> samples) {
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

float AudioClip::length() const {
    // 22050 samples at 44100 Hz last 0.5 s; this return avoids dividing by zero.
    if (sampleRate_ <= 0) return 0;
    return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

}  // namespace engine
