// Audio clips: named mono sample data, immutable once made and shared by whoever plays them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // A sample rate of 0 or less makes a clip of no length.
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate,
                                                   std::vector<float> samples);

    // A clip whose samples `make` gives the first time anyone asks for them or for the length
    // (once, on whichever thread asks first): for long clips that a run may never play, such as
    // music in a run with no sound device. To the reader it is the same as a made clip.
    static std::shared_ptr<const AudioClip> CreateDeferred(
        std::string name, int sampleRate, std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const;
    int sampleCount() const { return static_cast<int>(samples().size()); }
    float length() const;  // seconds

private:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples,
              std::function<std::vector<float>()> make)
        : name_(std::move(name)),
          sampleRate_(sampleRate),
          samples_(std::move(samples)),
          make_(std::move(make)) {}
    std::string name_;
    int sampleRate_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> make_;  // empty once the samples are made
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
