// The daily free reward: a button that pays coins with a popping flower bed and then counts down
// to the next reward, checked against the network time source.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class CoinTotal;

class DailyReward : public engine::Behaviour {
public:
    static constexpr int kSlotsPerPayment = 5;
    static constexpr const char* kReverseTrigger = "Reverse";

    engine::Handle<engine::Button> timerButton;
    engine::Handle<engine::Text> timer_text;
    engine::Handle<engine::Text> rewardText;
    int hours = 0, minutes = 0, seconds = 0;  // the countdown period
    int RewardToEarn = 0;  // the base from the scene; the flower bonus is added at start
    int bonusPerFlower = 0;  // coins added to the reward for each completed secret flower
    // The alert's wait, each flower slot's step and the flowers' removal, in seconds.
    double alertDelaySeconds = 0, slotStepSeconds = 0, flowerRemovalSeconds = 0;
    engine::Color readyTextColor, waitingTextColor;  // the reward label ready and counting down
    // Time spans in seconds: claim time of day, period, time left, and the time left shown.
    double _startTime = 0, _endTime = 0, _remainingTime = 0, _remainingTimeDisplay = 0;
    float _value = 1;  // seconds left, counted down every frame
    bool _timerIsReady = false;
    bool _timerComplete = false;
    bool reward = false;  // the ready look is showing
    bool first = true;    // the first change of look always applies
    engine::Handle<CoinTotal> coinTotal;
    engine::Handle<engine::GameObject> alertImg;
    engine::Handle<engine::GameObject> footerBorder;
    engine::Handle<engine::GameObject> buttonShadow;
    engine::Handle<engine::GameObject> sparks;
    engine::Sprite activeButton, inactiveButton;
    engine::Sprite activeFooterBorderSprite, inactiveFooterBorderSprite;
    engine::Handle<engine::GameObject> flowerDisplayGroup;  // its children are the flower slots
    // Entry 0 the plain flower, entry i + 1 the flower of block index i's completed secrets.
    std::vector<engine::Prefab> flowerDisplayFlowers;
    std::vector<engine::Prefab> unlockedFlowerDisplayFlowers;
    engine::Prefab popEffect;
    bool mainMenuTutorialPassed = false;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    void StartReward();
    engine::Routine CheckTime();
    void updateTime();
    void _configTimerSettings();
    void setProgressWhereWeLeftOff();
    void rewardClicked();
    void claimReward(int amount);
    void validateTime();

    // Chronological order of two date numbers (month, day and year digits): <0, 0 or >0.
    static int CompareDateNumbers(int a, int b);
    // "HH:mm:ss" as seconds since midnight; -1 when it is not such a time.
    static int ParseTimeOfDay(const std::string& text);
    // The countdown label: hours (without days), minutes and whole seconds as hh:mm:ss.
    static std::string CountdownText(double seconds);

private:
    void EnableButton();
    void DisableButton();
    void ShowReadyLook();
    void ShowWaitingLook();
    void StartCheckTime();
    engine::Routine PlayAlertSoon();
    engine::Routine FillFlowerBed();
    int FlowerSlotCount() const;
    engine::Routine PayOut();
    engine::Routine RemoveLater(engine::Handle<engine::GameObject> flower,
                                engine::Handle<engine::GameObject> pop);
};
