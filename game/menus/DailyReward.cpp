// The daily reward's states (available, fetching, counting down), its looks and its payout.
#include "game/menus/DailyReward.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UIImage.h"
#include "game/common/SoundManager.h"
#include "game/menus/MenuTexts.h"
#include "game/menus/MenuWidgets.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"
#include "game/rewards/TimeManager.h"

using namespace engine;

namespace {

// Pays the daily coins on a tap, then holds the button back until a countdown runs out or the date
// changes. The claim is kept in PlayerPrefs, so StartReward can resume it: with no stored time the
// reward is available, otherwise CheckTime asks TimeManager and updateTime decides from the stored
// date and time. _configTimerSettings turns the stored time into seconds left, which Update counts
// down, asking for a fresh check at zero. ShowReadyLook and ShowWaitingLook skip a look that is
// already showing.
constexpr const char* kTimerKey = "_timer";
constexpr const char* kDateKey = "_date";
// Stands in the timer key between a tap and the next answer of the time source. updateTime then
// replaces it with the actual time, so the countdown starts at that answer and not at the tap.
constexpr const char* kStandby = "Standby";
constexpr const char* kCheckTimeRoutine = "CheckTime";

// An empty handle is skipped here and in SetText, so the callers need no test of their own for an
// object that the scene leaves out.
void Show(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

void SetText(const Handle<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

}  // namespace

int DailyReward::CompareDateNumbers(int a, int b) {
    auto key = [](int n) {
        // The digits run month, day, year, so the raw numbers do not sort by date: 12312024 is
        // greater than 1012025 although it is one day earlier. With the year moved to the front
        // the keys are 20241231 and 20250101, which compare correctly.
        const int year = n % 10000, day = n / 10000 % 100, month = n / 1000000;
        return (static_cast<long long>(year) * 100 + month) * 100 + day;
    };
    const long long ka = key(a), kb = key(b);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

int DailyReward::ParseTimeOfDay(const std::string& text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return -1;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        // The digit pairs start at 0, 3 and 6, so "01:02:03" gives 1, 2 and 3, and the result is
        // 3600 + 120 + 3 = 3723.
        const char a = text[static_cast<size_t>(3 * i)], b = text[static_cast<size_t>(3 * i + 1)];
        if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
        parts[i] = (a - '0') * 10 + (b - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return -1;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::string DailyReward::CountdownText(double secondsLeft) {
    const long long whole = static_cast<long long>(secondsLeft);  // toward zero
    // Whole days drop out: 90000 seconds (25 hours) show as 01:00:00. Remainders of a negative
    // number are negative too, so the sign is written once in front and each part is made
    // positive: -5.2 becomes -00:00:05, while -0.5 is cut to 0 and shows no sign.
    const long long h = whole / 3600 % 24, m = whole / 60 % 60, s = whole % 60;
    const bool negative = whole < 0;
    return std::string(negative ? "-" : "") + Pad2(static_cast<int>(std::llabs(h))) + ":" +
           Pad2(static_cast<int>(std::llabs(m))) + ":" + Pad2(static_cast<int>(std::llabs(s)));
}

void DailyReward::Start() {
    // Only a 1 counts as passed; any other value leaves the alert off.
    mainMenuTutorialPassed = PlayerPrefs::GetInt("MainMenuTutorial", 0) == 1;
    // The bonus must be added before the label is written and before any claim, since claimReward
    // works out its payments from RewardToEarn.
    if (GameDataControl* gd = GameDataControl::gdControl)
        RewardToEarn += bonusPerFlower * gd->GetFlowersCompleted();
    SetText(rewardText, FormatInt(RewardToEarn));
    StartReward();
}

void DailyReward::StartReward() {
    if (PlayerPrefs::GetString(kTimerKey).empty()) {
        EnableButton();
        // This path does not go through ShowReadyLook, which otherwise fills the bed, so it is
        // filled here.
        StartCoroutine(FillFlowerBed());
    } else {
        DisableButton();
        StartCheckTime();
    }
}

void DailyReward::StartCheckTime() {
    // Stopping the check by its name first keeps a second one from running beside it when a tap, a
    // return of focus and the end of the countdown come close together.
    StopCoroutine(kCheckTimeRoutine);
    StartCoroutine(kCheckTimeRoutine, CheckTime());
}

void DailyReward::EnableButton() {
    // The tutorial flag holds back only the alert image and its sound; the button becomes tappable
    // either way.
    if (mainMenuTutorialPassed) {
        Show(alertImg, true);
        StartCoroutine(PlayAlertSoon());
    }
    SetTappable(timerButton.get(), true);
}

void DailyReward::DisableButton() {
    Show(alertImg, false);
    SetTappable(timerButton.get(), false);
}

Routine DailyReward::PlayAlertSoon() {
    co_await WaitForSeconds(alertDelaySeconds);
    PlayNamedSound("Alert");
}

Routine DailyReward::CheckTime() {
    // The button stays off while the answer is awaited, and stays off if there is no TimeManager,
    // so the reward cannot be claimed on an unchecked time.
    DisableButton();
    SetText(timer_text, MenuText("storeMenu_server"));
    Debug::Log("Getting Time For Daily Reward");
    TimeManager* tm = TimeManager::sharedInstance;
    if (!tm) {
        Debug::LogWarning("No time source: the daily reward waits for one");
        co_return;
    }
    co_await tm->getTime();
    updateTime();
    Debug::Log("Time retrieved!");
}

void DailyReward::updateTime() {
    TimeManager* tm = TimeManager::sharedInstance;
    if (!tm) return;
    const std::string timer = PlayerPrefs::GetString(kTimerKey);
    if (timer == kStandby) {
        // Time and date are stored together, because the time of day alone cannot tell a later day
        // from the same one. The elapsed time is then 0 and the full period starts.
        PlayerPrefs::SetString(kTimerKey, tm->_currentTime);
        PlayerPrefs::SetInt(kDateKey, tm->getCurrentDateNow());
        Debug::Log("Day had passed - configuring now");
        _configTimerSettings();
    } else if (!timer.empty()) {
        // A missing date reads as 0, which sorts before a real date and so counts as a day gone
        // by.
        const int order =
            CompareDateNumbers(PlayerPrefs::GetInt(kDateKey, 0), tm->getCurrentDateNow());
        // A later date frees the reward whatever is left of the period. The opposite case, a
        // stored date ahead of the current one, grants nothing and leaves the button as CheckTime
        // set it.
        if (order < 0) {
            Debug::Log("Day has passed");
            EnableButton();
            SetText(timer_text, MenuText("storeMenu_free"));
            ShowReadyLook();
            // Stops a countdown that is still running; Update would otherwise write the time left
            // over this label on its next frame.
            _timerIsReady = false;
        } else if (order > 0) {
            Debug::Log("error with date");
        } else {
            Debug::Log("Same Day - configuring now");
            _configTimerSettings();
        }
    } else {
        Debug::Log("Day had passed - configuring now");
        // An empty key parses as -1, so the settings below treat the reward as available.
        _configTimerSettings();
    }
}

void DailyReward::_configTimerSettings() {
    TimeManager* tm = TimeManager::sharedInstance;
    const int start = ParseTimeOfDay(PlayerPrefs::GetString(kTimerKey));
    const int now = tm ? ParseTimeOfDay(tm->_currentTime) : -1;
    _endTime = hours * 3600.0 + minutes * 60.0 + seconds;
    double elapsed;
    if (start < 0 || now < 0) {
        // A claim time that cannot be read cannot hold the reward back either.
        Debug::LogWarning("The daily reward's claim time \"" + PlayerPrefs::GetString(kTimerKey) +
                          "\" cannot be read; the reward is available");
        elapsed = _endTime;
    } else {
        _startTime = start;
        // Both are times of day, so the difference holds only within one date, which updateTime
        // has established. With a period of 4 hours (14400), a claim at 10:00:00 (36000) and now
        // 11:30:00 (41400), 5400 seconds have passed and 9000 remain.
        elapsed = now - _startTime;
    }
    _remainingTime = _remainingTimeDisplay = _endTime - elapsed;
    setProgressWhereWeLeftOff();
    if (elapsed >= _endTime) {
        _timerComplete = true;
        _timerIsReady = false;
        EnableButton();
    } else {
        _timerComplete = false;
        DisableButton();
        _timerIsReady = true;
    }
}

void DailyReward::setProgressWhereWeLeftOff() {
    // Update continues from this value, so each check corrects whatever the frame-by-frame count
    // has drifted.
    _value = static_cast<float>(_remainingTime);
    SetText(timer_text, FormatFloat(_value));
    ShowWaitingLook();
    if (_value <= 0) {
        SetText(timer_text, MenuText("storeMenu_free"));
        ShowReadyLook();
    }
}

void DailyReward::Update() {
    // Both flags are needed: _timerIsReady says that a countdown was set up, _timerComplete that
    // it has already run out, which keeps the check below from being started again on every frame.
    if (!_timerIsReady || _timerComplete || PlayerPrefs::GetString(kTimerKey).empty()) return;
    const float dt = Time::deltaTime();
    _value -= dt;
    // Only the label uses this copy, lowered by the frame time rounded to four decimals (0.016667
    // becomes 0.0167). _value, lowered by the exact frame time, decides when the countdown ends.
    _remainingTimeDisplay -= std::round(static_cast<double>(dt) * 10000) / 10000;
    SetText(timer_text, CountdownText(_remainingTimeDisplay));
    ShowWaitingLook();
    if (_value <= 0) {
        // Marked complete before the check starts: a check that answers at once (offline)
        // may restart the countdown, and that must stand.
        _timerComplete = true;
        SetText(timer_text, MenuText("storeMenu_free"));
        // Reaching zero here does not enable the button. The check compares the stored claim with
        // the time source again and either frees the reward or restarts the countdown with what is
        // really left.
        validateTime();
    }
}

void DailyReward::validateTime() {
    Debug::Log("Validating time to make sure no speed hack!");
    StartCheckTime();
}

void DailyReward::OnApplicationFocus(bool hasFocus) {
    // Only a running countdown is checked again on return, as the time spent away may not have
    // been counted by the frames.
    if (!hasFocus || !_timerIsReady || _timerComplete) return;
    Debug::Log("Has Focus, Reconfiguring Reward Timer Display.");
    StartReward();
}

void DailyReward::ShowReadyLook() {
    // Update asks for the waiting look on every frame, so both looks return early when nothing
    // changes. Here this also keeps the flower bed from being refilled on repeated calls.
    if (reward && !first) return;
    reward = true;
    first = false;
    if (Text* t = rewardText.get()) t->color = readyTextColor;
    if (Button* b = timerButton.get())
        if (auto* image = b->gameObject()->GetComponent<UIImage>()) image->sprite = activeButton;
    if (GameObject* border = footerBorder.get())
        if (auto* image = border->GetComponent<UIImage>()) image->sprite = activeFooterBorderSprite;
    Show(buttonShadow, true);
    Show(sparks, true);
    StartCoroutine(FillFlowerBed());
}

void DailyReward::ShowWaitingLook() {
    if (!reward && !first) return;
    reward = false;
    first = false;
    if (Text* t = rewardText.get()) t->color = waitingTextColor;
    if (Button* b = timerButton.get())
        if (auto* image = b->gameObject()->GetComponent<UIImage>()) image->sprite = inactiveButton;
    if (GameObject* border = footerBorder.get())
        if (auto* image = border->GetComponent<UIImage>())
            image->sprite = inactiveFooterBorderSprite;
    Show(buttonShadow, false);
    Show(sparks, false);
}

Routine DailyReward::FillFlowerBed() {
    unlockedFlowerDisplayFlowers.clear();
    if (!flowerDisplayFlowers.empty())
        unlockedFlowerDisplayFlowers.push_back(flowerDisplayFlowers[0]);
    if (GameDataControl* gd = GameDataControl::gdControl) {
        const std::vector<int> complete = gd->GetFullSecretsUnlocked();
        // Block i unlocks entry i + 1, as entry 0 is the plain flower: completed blocks {1, 0, 1}
        // make entries 0, 1 and 3 available. The size test drops blocks that have no flower
        // prefab.
        for (size_t i = 0; i < complete.size() && i < 20; ++i)
            if (complete[i] == 1 && i + 1 < flowerDisplayFlowers.size())
                unlockedFlowerDisplayFlowers.push_back(flowerDisplayFlowers[i + 1]);
    }
    GameObject* group = flowerDisplayGroup.get();
    if (!group || unlockedFlowerDisplayFlowers.empty()) co_return;
    // The slots are gathered as handles before the first wait, because a slot may be destroyed
    // while the coroutine is suspended; such a slot is then skipped.
    std::vector<Handle<GameObject>> slots;
    for (int i = 0; i < group->transform().childCount(); ++i)
        slots.emplace_back(group->transform().GetChild(i)->gameObject());
    for (auto& slot : slots) {
        if (!slot) continue;
        // A bed filled again is filled afresh, not piled up.
        for (int c = slot->transform().childCount() - 1; c >= 0; --c)
            Destroy(slot->transform().GetChild(c)->gameObject());
        const int pick = Random::Range(0, static_cast<int>(unlockedFlowerDisplayFlowers.size()));
        Instantiate(unlockedFlowerDisplayFlowers[static_cast<size_t>(pick)], &slot->transform());
        co_await WaitForSeconds(slotStepSeconds);
    }
}

void DailyReward::rewardClicked() {
    Debug::Log("Daily Reward Claim Button Clicked");
    claimReward(RewardToEarn);
    // The marker is stored before the check starts, so updateTime sees a new claim. If the game
    // closes before an answer comes, the next StartReward finds the key filled and asks again.
    PlayerPrefs::SetString(kTimerKey, kStandby);
    StartCheckTime();
}

// The claim is stored at the tap, so the coins are paid and saved at the tap too: the player who
// leaves the menu or quits while the flowers still pop keeps the whole reward. The payout
// animation only shows it, one pulse of the bank every fifth flower.
void DailyReward::claimReward(int amount) {
    Debug::Log("YOU Received " + FormatInt(amount) + " Coins");
    PlayerPrefs::SetInt("FreeCoinsCounter", PlayerPrefs::GetInt("FreeCoinsCounter", 0) + 1);
    // The slot count sets how many payments are made: with a reward of 200 and 50 slots, 50 / 5 =
    // 10 payments of 200 / 10 = 20 pay 200. The amount parameter appears only in the log.
    const int perPayment = RewardToEarn / 10;
    const int payments = FlowerSlotCount() / kSlotsPerPayment;
    GameDataControl* gd = GameDataControl::gdControl;
    for (int i = 0; i < payments; ++i) {
        if (gd) {
            gd->coinsEarned += perPayment;
            gd->coinsTotal += perPayment;
        }
        Debug::Log(FormatInt(perPayment) + " coins added to PlayerData.");
    }
    if (gd) {
        gd->SavePlayerData();
        gd->LoadPlayerData();
    }
    StartCoroutine(PayOut());
}

int DailyReward::FlowerSlotCount() const {
    const GameObject* group = flowerDisplayGroup.get();
    return group ? group->transform().childCount() : 0;
}

Routine DailyReward::PayOut() {
    GameObject* group = flowerDisplayGroup.get();
    std::vector<Handle<GameObject>> slots;
    if (group)
        for (int i = 0; i < group->transform().childCount(); ++i)
            slots.emplace_back(group->transform().GetChild(i)->gameObject());
    const int perPayment = RewardToEarn / 10;
    int number = 0;
    for (auto& slot : slots) {
        // Counted before the skip, so a slot that has gone does not shift the pulses of the later
        // ones, which fall on slots 5, 10, 15 and so on.
        ++number;
        if (!slot) continue;
        Handle<GameObject> flower, pop;
        if (slot->transform().childCount() > 0) {
            GameObject* f = slot->transform().GetChild(0)->gameObject();
            flower = f;
            if (auto* animator = f->GetComponent<Animator>()) animator->SetTrigger(kReverseTrigger);
            if (popEffect) pop = Instantiate(popEffect, &slot->transform());
        }
        if (number % kSlotsPerPayment == 0) {
            if (CoinTotal* bank = coinTotal.get()) bank->AddToBank(perPayment);
        }
        // Removal waits in its own coroutine, so it does not slow the step from slot to slot. It
        // holds this flower and not the slot, so a new flower placed there meanwhile is left
        // alone.
        StartCoroutine(RemoveLater(flower, pop));
        co_await WaitForSeconds(slotStepSeconds);
    }
}

// The handles are taken by value because the coroutine outlives the loop pass that started it;
// references to that pass's locals would dangle after the wait.
Routine DailyReward::RemoveLater(Handle<GameObject> flower, Handle<GameObject> pop) {
    co_await WaitForSeconds(flowerRemovalSeconds);
    if (flower) Destroy(flower.get());
    if (pop) Destroy(pop.get());
}
