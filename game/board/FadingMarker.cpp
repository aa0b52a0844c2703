// The fading marker's routine: hold, fade every picture of the marker to clear, remove it.
#include "game/board/FadingMarker.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"

using namespace engine;

void FadingMarker::Start() {
    StartCoroutine(HoldFadeAndRemove());
}

Routine FadingMarker::HoldFadeAndRemove() {
    co_await WaitForSeconds(holdSeconds);
    struct Picture {
        Handle<SpriteRenderer> renderer;
        // The picture's own alpha when the hold ends; the fade scales it, so one at 0.5 stands at
        // 0.25 halfway through.
        float alpha;
    };
    std::vector<Picture> pictures;
    for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
        pictures.push_back({r, r->color.a});
    auto setShare = [&](float share) {
        // The fade spans many frames, so a renderer may be gone by now; its handle is tested each
        // time.
        for (Picture& p : pictures)
            if (p.renderer) p.renderer->color.a = p.alpha * share;
    };
    for (float t = 0; t < 1; t += Time::deltaTime() / fadeSeconds) {
        setShare(1 - std::clamp(t, 0.0f, 1.0f));
        co_await NextFrame{};
    }
    // The loop's last share is still above zero.
    setShare(0);
    Destroy(gameObject());
}
