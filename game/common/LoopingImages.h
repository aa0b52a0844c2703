// A looping slideshow of images, run by whoever shows it as the named routine "SwitchImages".
#pragma once

#include <vector>

#include "engine/core/Engine.h"

class LoopingImages : public engine::Behaviour {
public:
    static constexpr const char* kRoutineName = "SwitchImages";

    std::vector<engine::Handle<engine::GameObject>> images;
    std::vector<engine::Handle<engine::GameObject>> hideImages;  // entries may be empty
    float waitTime = 1;
    int imageIndex = 0;

    // Waits `waitTime`, advances, and so on for ever.
    engine::Routine SwitchImages();
    // One advance: the next image shows (over the ones before it); after the last, every image
    // is hidden and the hidden ones shown again before image 0 shows.
    void Advance();

    // Starts and stops the slideshow under its routine name.
    void StartSwitching();
    void StopSwitching();
};
