// Counting main-menu visits and offering the rate button when the count and the network allow.
#include "game/rewards/RateMeManager.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/Reachability.h"

using namespace engine;

void RateMeManager::Start() {
    RateMeCheck();
}

void RateMeManager::RateMeCheck() {
    hasRated = PlayerPrefs::GetInt("hasRated", 0);
    if (hasRated != 0) return;
    IterateRateMeCounter();
    if (rateCount > kFirstVisitsWithout && rateCount % kEvery == 0) CheckIfOnline();
}

void RateMeManager::IterateRateMeCounter() {
    rateCount = PlayerPrefs::GetInt("mainMenuCount", 0) + 1;
    PlayerPrefs::SetInt("mainMenuCount", rateCount);
}

void RateMeManager::DeIterateRateMeCounter() {
    PlayerPrefs::SetInt("mainMenuCount", PlayerPrefs::GetInt("mainMenuCount", 0) - 1);
}

void RateMeManager::CheckIfOnline() {
    if (Reachability::InternetReachable()) {
        Debug::Log("Rate Me Button Will Show, We Have Internet Access!");
        online = true;
        if (GameObject* button = rateMeButton.get()) button->SetActive(true);
        return;
    }
    Debug::Log("Rate Me Button Will Not Show, No Internet!");
    // The next visit reaches the same count and asks again.
    DeIterateRateMeCounter();
}
