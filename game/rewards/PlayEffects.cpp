// The celebrating button's click.
#include "game/rewards/PlayEffects.h"

#include "engine/ui/Button.h"
#include "game/common/ScreenShake.h"
#include "game/common/SoundManager.h"
#include "game/rewards/CoinTotal.h"

using namespace engine;

namespace {
// A click plays a sound, a floating text and a shake, each independent of the player's coin data.
constexpr int kShownCoins = 5;
}

void PlayEffects::Start() {
    if (auto* button = GetComponent<Button>())
        lifetime().Connect(button->onClick, [this] { PlayCoinEffects(); });
}

void PlayEffects::PlayCoinEffects() {
    PlayNamedSound("coinSFX");
    if (bank) bank->FloatingTextEffect(kShownCoins, true, false);
    // The coroutine is started on the shaker, so it belongs to that behaviour and not to this
    // button.
    if (screenShake) screenShake->StartCoroutine(screenShake->Shake(duration, magnitude));
}
