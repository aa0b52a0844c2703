// The results screen's coin rewards: the first 25 coins, the prize wheel's layouts and draws,
// and the golden flowers that fly one per coin into the bank.
#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"
#include "game/common/SoundManager.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"
#include "game/rewards/PrizeWheelMechanics.h"

using namespace engine;

namespace {
// Paid on the first call without a wheel; later calls draw their amount instead.
constexpr int kFirstReward = 25;
// Decides whether the flowers fly several at a time. GetRandomCoinReward and
// GetPrizeWheelTargetNumber repeat the 500 as a literal, so a change here has to be made there
// too.
constexpr int kBigPrize = 500;
}  // namespace

// Picks the amount, starts its animation and banks the coins in one call. timesCoinsGiven selects
// the path: 1 pays the fixed first reward with flowers alone, and later calls draw an amount first
// and let the wheel act it out. The wheel therefore never decides the prize. The amount stays in
// randomCoinReward, which the wheel's target and the secret petal's waiting time read afterwards.
void CreateBoard::AddRewardCoinsToPlayerDataAndUpdateFlowerDisplay() {
    randomCoinReward = kFirstReward;
    ++timesCoinsGiven;
    if (timesCoinsGiven == 1) {
        StartCoroutine(FirstResultsPrize());
    } else {
        randomCoinReward = GetRandomCoinReward();
        StartCoroutine(HoldWheelSpin(randomCoinReward, randomCoinReward == kBigPrize));
    }
    // The coins are the player's before the flowers start: leaving mid-animation loses nothing.
    GameDataControl* gd = GameDataControl::gdControl;
    // Without player data the animation still runs, but nothing is banked.
    if (!gd) return;
    gd->AddCoins(randomCoinReward);
    Debug::Log("Adding " + std::to_string(randomCoinReward) + " coins to playerData.");
    Debug::Log("New coinsTotal = " + std::to_string(gd->coinsTotal));
}

// ---- The wheel's layouts and draws ----

void CreateBoard::SetPrizeWheel() {
    // One draw in twelve gives layout 2; otherwise 0 and 1 share the chance. The index is set
    // before the check for a wheel object because the draws depend on it even when there is no
    // picture to change.
    prizeWheelIndex = Random::Range(1, 13) == 1 ? 2 : Random::Range(0, 2);
    if (!prizeWheel) return;
    const Sprite& picture = prizeWheelIndex == 0   ? prizeWheel0
                            : prizeWheelIndex == 1 ? prizeWheel1
                                                   : prizeWheel2;
    if (auto* image = prizeWheel->GetComponent<UIImage>()) image->sprite = picture;
}

// Draws from the odds of the layout in prizeWheelIndex, so SetPrizeWheel has to run first.
int CreateBoard::GetRandomCoinReward() {
    if (prizeWheelIndex == 0) {
        // Each limit includes its own number: of 100 draws, 1 gives 500, 2-21 give 100, 22-41 give
        // 55, 42-61 give 40, 62-80 give 75 and 81-100 give 25.
        const int r = Random::Range(1, 101);
        if (r == 1) return 500;
        if (r <= 21) return 100;
        if (r <= 41) return 55;
        if (r <= 61) return 40;
        if (r <= 80) return 75;
        return 25;
    }
    // Layout 1 pays 100 on two of the six numbers and 25 on the other four; layout 2 pays 500 on
    // odd numbers and 10 on even ones.
    const int a = Random::Range(1, 7);
    if (prizeWheelIndex == 1) return (a == 1 || a == 4) ? 100 : 25;
    Debug::Log(std::to_string(a));
    return a % 2 == 1 ? 500 : 10;
}

// Turns the amount already drawn back into a wheel slot from 0 to 5. The slots must match the
// layout's picture and the amounts in GetRandomCoinReward. Where several slots carry the same
// amount, one of them is picked at random.
int CreateBoard::GetPrizeWheelTargetNumber() {
    const int r = randomCoinReward;
    if (prizeWheelIndex == 0) {
        switch (r) {
            case 500:
                return 0;
            case 25:
                return 1;
            case 100:
                return 2;
            case 40:
                return 3;
            case 55:
                return 4;
            default:
                return 5;
        }
    }
    if (prizeWheelIndex == 1) {
        if (r == 100) return Random::Range(0, 2) == 0 ? 0 : 3;
        static constexpr int kSmall[] = {1, 2, 4, 5};
        return kSmall[Random::Range(0, 4)];
    }
    // 500 lies on the even slots 0, 2 and 4, and 10 on the odd ones: a draw of 2 gives slot 4 for
    // 500 and slot 5 for 10.
    return Random::Range(0, 3) * 2 + (r == 500 ? 0 : 1);
}

// ---- The reward animation ----

Routine CreateBoard::FirstResultsPrize() {
    co_await WaitForSeconds(firstPrizeDelay);
    co_await HoldShowFlower(kFirstReward, false);
}

Routine CreateBoard::HoldWheelSpin(int reward, bool bigPrize) {
    co_await WaitForSeconds(wheelSpinDelay);
    co_await NewWheelSpin(reward, bigPrize);
}

Routine CreateBoard::NewWheelSpin(int reward, bool bigPrize) {
    PrizeWheelMechanics* spinner =
        prizeWheel ? prizeWheel->GetComponent<PrizeWheelMechanics>() : nullptr;
    float spinTime = 0;
    if (spinner) {
        // The target is set before the spin starts. It is worked out from randomCoinReward, not
        // from the reward parameter, so that field must still hold this prize after the delay.
        spinner->targetNumber = GetPrizeWheelTargetNumber();
        spinner->SpinWheel();
        spinTime = spinner->SpinDuration;
    }
    // With no spinner the time is 0 and the flowers follow without a spin.
    co_await WaitForSeconds(spinTime);
    co_await HoldShowFlower(reward, bigPrize);
}

void CreateBoard::RadomizeGoldenFlowerList() {
    const int n = static_cast<int>(goldenFlowers.size());
    // Swapping each place with itself or a later one gives a fair shuffle; the range starts at k
    // so that an entry may also stay where it is.
    for (int k = 0; k < n; ++k) std::swap(goldenFlowers[k], goldenFlowers[Random::Range(k, n)]);
}

Routine CreateBoard::HoldShowFlower(int reward, bool bigPrize) {
    RadomizeGoldenFlowerList();
    const int n = static_cast<int>(goldenFlowers.size());
    if (n == 0 || !goldenFlowerEffect) co_return;
    // One flower per coin: a big prize sends them several at a time (four: 500 take 125 steps).
    const int perBigStep = std::max(1, flowersPerBigStep);
    int remaining = reward;
    // Each step waits one frame, and i % n starts over at the first anchor when there are more
    // steps than anchors.
    for (int i = 0; i < remaining; ++i) {
        co_await NextFrame{};
        Transform* anchor = goldenFlowers[i % n].get();
        if (!anchor) continue;
        const int flowers = bigPrize ? perBigStep : 1;
        for (int f = 0; f < flowers; ++f) {
            GameObject* flower = Instantiate(goldenFlowerEffect, anchor->position(), {}, anchor);
            StartCoroutine(HoldGoldenFlowerThenFlyToBank(flower, reward));
            // The flag keeps the bells apart: no new one is started until PlayCoinSFXDelayed
            // clears it 0.06 seconds later, however many flowers appear meanwhile.
            if (f == 0 && !coinSound) {
                coinSound = true;
                StartCoroutine(PlayCoinSFXDelayed());
            }
        }
        // The loop counts one coin per step itself, so only the extra flowers are taken off here.
        if (bigPrize) remaining -= perBigStep - 1;
    }
}

Routine CreateBoard::HoldGoldenFlowerThenFlyToBank(Handle<GameObject> goldenFlower, int reward) {
    co_await WaitForSeconds(goldenFlowerHold);
    co_await GoldenFlowerFlyToTheBank(goldenFlower, reward);
}

Routine CreateBoard::GoldenFlowerFlyToTheBank(Handle<GameObject> goldenFlower, int reward) {
    if (!goldenFlower || !bankEffectPosition) co_return;
    const Vector3 from = goldenFlower->transform().position();
    float t = 0;
    // Both objects can disappear during a wait, so they are checked after each one. The bank's
    // position is read again at every step, which lets the flower follow a bank that moves.
    while (t < goldenFlowerFlight) {
        co_await WaitForFixedUpdate{};
        if (!goldenFlower || !bankEffectPosition) co_return;
        t += Time::fixedDeltaTime();
        goldenFlower->transform().SetPosition(Vector3::Lerp(
            from, bankEffectPosition->transform().position(), t / goldenFlowerFlight));
    }
    goldenFlower->transform().SetPosition(bankEffectPosition->transform().position());
    goldenFlower->SetActive(false);
    // Called once per landing flower, with the whole reward as argument rather than the flower's
    // single coin.
    if (auto* bank = FindObjectOfType<CoinTotal>()) bank->UpdateCoinsTotalTextByOne(reward);
    co_await WaitForSeconds(goldenFlowerLinger);
    if (goldenFlower) Destroy(goldenFlower.get());
}

Routine CreateBoard::PlayCoinSFXDelayed() {
    // The flag is released before the bell sounds at 0.2 seconds, so several delayed bells can be
    // pending at once.
    co_await WaitForSeconds(0.06f);
    coinSound = false;
    co_await WaitForSeconds(0.14f);
    PlayNamedOneShot("Bell");
}
