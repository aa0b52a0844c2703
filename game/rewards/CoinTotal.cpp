// The coin bank's label, its add and subtract pulses, the one-by-one count and floating texts.
#include "game/rewards/CoinTotal.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/common/SoundManager.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

namespace {
// Shows a coin total owned by the player data, which is read afresh for each refresh or pulse and
// taken as 0 while that owner is absent. The one-by-one count is the exception: it advances the
// number already on the label. Start records the resting scale, so it has to run before a pulse,
// and the pulses all animate this one transform.
int PlayerCoinsTotal() {
    return GameDataControl::gdControl ? GameDataControl::gdControl->coinsTotal : 0;
}
}  // namespace

void CoinTotal::Start() {
    UpdateCoinsTotalText();
    originalScale = transform().localScale;
    destinationScale = originalScale + Vector3::one();
}

void CoinTotal::ShowPlayerTotal() {
    if (bankText) bankText->text = FormatInt(PlayerCoinsTotal());
}

void CoinTotal::UpdateCoinsTotalText() {
    Debug::Log("Update Bank to PlayerData");
    ShowPlayerTotal();
}

void CoinTotal::UpdateCoinsTotalTextAndFlyingTextAnim(int coinsAdded) {
    Debug::Log("Update Bank to PlayerData");
    FloatingTextEffect(coinsAdded, true, false);
    ShowPlayerTotal();
}

void CoinTotal::AddToBank(int number) {
    StartCoroutine(Pulse(number, true));
}
void CoinTotal::SubtractFromBank(int price) {
    StartCoroutine(Pulse(price, false));
}

// Grow, show the new total at the top of the pulse, shrink back. Each pulse ends on the
// original scale, so pulses that overlap (a purchase during a reward) still leave it at rest.
Routine CoinTotal::Pulse(int number, bool positive) {
    float t = 0;
    do {
        t += Time::deltaTime();
        // Elapsed seconds serve directly as the fraction, so the grow time also sets the height:
        // from scale 1 towards 2, stopping at 0.25 s peaks near 1.25.
        transform().localScale = Vector3::Lerp(originalScale, destinationScale, t);
        co_await NextFrame{};
    } while (t <= pulseGrowSeconds);

    ShowPlayerTotal();
    const Vector3 grown = transform().localScale;
    PlayNamedSound("coinSFX");
    FloatingTextEffect(number, positive, false);

    float back = 0;
    do {
        back += Time::deltaTime();
        transform().localScale = Vector3::Lerp(grown, originalScale, back);
        co_await NextFrame{};
    } while (back <= pulseShrinkSeconds);
    // The shrink has the same timing, so 0.25 s covers only about a quarter of the way back; this
    // assignment closes the rest and stops drift from building up.
    transform().localScale = originalScale;
}

void CoinTotal::UpdateCoinsTotalTextByOne(int rewardTotal) {
    ++byOneTotal;
    // The label counts up from what it shows: the player data already holds the whole reward.
    if (bankText) {
        const std::string& shown = bankText->text;
        int value = 0;
        auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
        // The whole label must parse: an empty one gives an error, and "12a" stops before its end,
        // so both take the fallback.
        if (error != std::errc() || end != shown.data() + shown.size()) {
            Debug::LogWarning("Bank label '" + shown + "' is not a number; showing the total");
            // One less than the total, because the shared step below adds one and so lands on it.
            value = PlayerCoinsTotal() - 1;
        }
        // Widened before adding, so a label at the largest int does not overflow.
        bankText->text = FormatInt(static_cast<long long>(value) + 1);
    }
    if (!coinSound) {
        coinSound = true;
        PlayNamedSound("coinSFX");
        StartCoroutine(ReleaseCoinSound());
    }
    // With a reward of 3, the calls show +1, +2, then +3 with the holding effect, and the counter
    // returns to 0. A count abandoned part way keeps its counter until ResetByOneTotal.
    if (byOneTotal != rewardTotal) {
        FloatingTextEffect(byOneTotal, true, false);
    } else {
        FloatingTextEffect(rewardTotal, true, true);
        byOneTotal = 0;
    }
}

Routine CoinTotal::ReleaseCoinSound() {
    co_await WaitForSeconds(coinSoundHold);
    coinSound = false;
}

void CoinTotal::FloatingTextEffect(int number, bool positive, bool last) {
    if (!bankEffectPosition) return;
    const Prefab& effect = last ? bankEffectHold : bankEffect;
    if (!effect) return;
    const float x = Random::Range(pos_X_min, pos_X_max);
    const float y = Random::Range(pos_Y_min, pos_Y_max);
    Vector3 at = bankEffectPosition->transform().position() + Vector3{x, y, 0};
    GameObject* made = Instantiate(effect, at, {}, &bankEffectPosition->transform());
    // The sign comes from the flag, so callers pass the amount unsigned: a price of 5 reads "-5".
    if (auto* label = made->GetComponentInChildren<Text>(true))
        label->text = (positive ? "+" : "-") + FormatInt(number);
}

// Moves only the scale, with no label change, sound or floating text. Its grow clock is a member,
// so overlapping runs would share it.
Routine CoinTotal::BankAnim() {
    Debug::Log("BankAnim!");
    co_await WaitForSeconds(bankAnimDelay);
    currentTime = 0;
    do {
        currentTime += Time::deltaTime();
        transform().localScale = Vector3::Lerp(originalScale, destinationScale, currentTime);
        co_await NextFrame{};
    } while (currentTime <= duration);
    const Vector3 grown = transform().localScale;
    float back = 0;
    do {
        back += Time::deltaTime();
        transform().localScale = Vector3::Lerp(grown, originalScale, back);
        co_await NextFrame{};
    } while (back <= bankAnimShrinkSeconds);
    transform().localScale = originalScale;
}
