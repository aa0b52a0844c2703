// The slideshow's advance and its reset after the last image.
#include "game/common/LoopingImages.h"

using namespace engine;

// Steps through `images` on a timer, run and stopped by routine name. `imageIndex` outlives a
// stop, so a restart goes on from the image reached.
Routine LoopingImages::SwitchImages() {
    while (true) {
        co_await WaitForSeconds(waitTime);
        Advance();
    }
}

void LoopingImages::Advance() {
    if (images.empty()) return;
    imageIndex += 1;
    // With three images the index goes 1, 2, then 3 wraps to 0.
    if (imageIndex >= static_cast<int>(images.size())) {
        for (auto& hidden : hideImages)
            if (hidden) hidden->SetActive(true);
        for (auto& image : images)
            if (image) image->SetActive(false);
        imageIndex = 0;
    }
    if (imageIndex < static_cast<int>(hideImages.size()) && hideImages[imageIndex])
        hideImages[imageIndex]->SetActive(false);
    if (images[imageIndex]) images[imageIndex]->SetActive(true);
}

void LoopingImages::StartSwitching() {
    // Ends a running slideshow first, so that two never advance the same index.
    StopCoroutine(kRoutineName);
    StartCoroutine(kRoutineName, SwitchImages());
}

void LoopingImages::StopSwitching() {
    StopCoroutine(kRoutineName);
}
