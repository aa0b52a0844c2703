// Audio clip construction, deferred samples and length.
#include "engine/audio/AudioClip.h"

namespace engine {

// Builds immutable clips in two ways, from ready samples or from a function that is run at most
// once to success, when samples() or length() first needs the data.
std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int sampleRate,
                                                   std::vector<float> samples) {
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, std::move(samples), nullptr));
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(
    std::string name, int sampleRate, std::function<std::vector<float>()> make) {
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, {}, std::move(make)));
}

const std::vector<float>& AudioClip::samples() const {
    // If make_ throws, call_once leaves the flag unset, so the next caller tries again.
    std::call_once(once_, [this] {
        if (!make_) return;
        samples_ = make_();
        make_ = nullptr;
    });
    return samples_;
}

float AudioClip::length() const {
    // Checked first, so a clip without a usable rate neither divides by zero nor makes its
    // samples; 22050 samples at 44100 give 0.5.
    if (sampleRate_ <= 0) return 0;
    return static_cast<float>(static_cast<double>(samples().size()) / sampleRate_);
}

}  // namespace engine
