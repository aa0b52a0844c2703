// Audio clips: named mono sample data, immutable once made and shared by whoever plays them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // A sample rate of 0 or less makes a clip of no length.
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate,
                                                   std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    float length() const;  // seconds

private:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
