// The hint button: its wiring to the advertising service, the two payments, the two hints, and
// the look that follows whether the button may be used.
#include "game/board/Hint_AdManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"

using namespace engine;

// The board scene's session counter restarts as the button is made, before any component of the
// scene starts and reads it.
void Hint_AdManager::Awake() {
    PlayerPrefs::SetInt("puzzlesCompletedThisSession", 0);
}

void Hint_AdManager::Start() {
    if (!Adverts::IsInitialized()) Adverts::Initialize(gameId, false);
    if (myButton) click_ = myButton->onClick.Connect([this] { ShowVideo(); });
    AdvertListener listener;
    listener.onReady = [this](const std::string& placementId) { OnAdvertReady(placementId); };
    listener.onFinish = [this](const std::string& placementId, ShowResult result) {
        OnAdvertFinished(placementId, result);
    };
    adverts_ = Adverts::Connect(std::move(listener));
    UpdateHintButtonImage();
}

void Hint_AdManager::Update() {
    Button* button = myButton.get();
    if (!button) return;
    const bool usable = button->interactable();
    if (auto* picture = button->GetComponent<UIImage>()) picture->raycastTarget = usable;
    if (auto* label = button->GetComponentInChildren<Text>(true)) {
        label->raycastTarget = usable;
        label->color = usable ? usableLabel : unusableLabel;
    }
    // The picture and the price follow the payment a tap would take now: an advert that has
    // been shown stops being ready, and a coin payment can leave fewer coins than a hint costs.
    if (!retired_ && !hintButtonPressed && AdvertPays() != advertShown_) UpdateHintButtonImage();
    if (Text* price = priceText.get()) {
        const std::string cost = HintCostText();
        if (price->text != cost) price->text = cost;
        price->color = usable ? usableLabel : unusableLabel;
    }
}

bool Hint_AdManager::AdvertPays() const {
    return Adverts::IsReady(myPlacementId) && Reachability::InternetReachable();
}

std::string Hint_AdManager::HintCostText() const {
    if (retired_ || AdvertPays()) return "";
    GameDataControl* gd = GameDataControl::gdControl;
    if (gd && gd->coinsTotal >= offlineHintPrice) return FormatInt(offlineHintPrice);
    return LocalisationSystem::GetLocalisedValue(kFreeKey);
}

void Hint_AdManager::SetPicture(const Sprite& sprite) {
    if (Button* button = myButton.get())
        if (auto* picture = button->GetComponent<UIImage>()) picture->sprite = sprite;
}

void Hint_AdManager::UpdateHintButtonImage() {
    advertShown_ = AdvertPays();
    SetPicture(advertShown_ ? hint_online : hint_offline);
}

void Hint_AdManager::ShowVideo() {
    // A request already waits for its advert's end; a second tap would only make the service
    // refuse and lose the first one.
    if (hintButtonPressed) return;
    hintButtonPressed = true;
    if (Adverts::IsReady(myPlacementId) && Reachability::InternetReachable()) {
        SetPicture(hint_online);
        PlayerPrefs::SetInt("puzzlesCompletedThisSession", 0);
        Adverts::Show(myPlacementId);
        return;
    }
    SetPicture(hint_offline);
    SubtractGoldForOfflineHint();
    Hint_AdFinished();
    hintButtonPressed = false;
}

void Hint_AdManager::SubtractGoldForOfflineHint() {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd || gd->coinsTotal < offlineHintPrice) return;
    Debug::Log("Offline mode hint costs " + FormatInt(offlineHintPrice) + "gold");
    gd->coinsSpent += offlineHintPrice;
    gd->coinsTotal -= offlineHintPrice;
    gd->SavePlayerData();
    CoinTotal* display = bank ? bank.get() : FindObjectOfType<CoinTotal>();
    if (display) display->SubtractFromBank(offlineHintPrice);
}

void Hint_AdManager::OnAdvertReady(const std::string& placementId) {
    if (placementId != myPlacementId || retired_ || !myButton) return;
    myButton->SetInteractable(true);
    UpdateHintButtonImage();
}

void Hint_AdManager::OnAdvertFinished(const std::string&, ShowResult result) {
    // Every listener hears every advert's end; only the one this button asked for pays a hint
    // or counts as a hint watched.
    if (!hintButtonPressed) return;
    switch (result) {
        case ShowResult::Failed:
            Debug::Log("Player failed to launch the ad? ");
            break;
        case ShowResult::Skipped:
            Hint_AdSkipped();
            break;
        case ShowResult::Finished:
            PlayerPrefs::SetInt("HintsUsed", PlayerPrefs::GetInt("HintsUsed", 0) + 1);
            Hint_AdFinished();
            break;
    }
    hintButtonPressed = false;
}

void Hint_AdManager::Hint_AdFinished() {
    Debug::Log("Player watched ad.");
    GiveHint();
}

void Hint_AdManager::Hint_AdSkipped() {
    Debug::Log("Player skipped the ad.");
    GiveHint();
}

void Hint_AdManager::GiveHint() {
    if (!hintButtonPressed) return;
    BoardInput* board = gameBoard.get();
    if (hintCounter <= 0) {
        if (board) board->HintShowSomeXs();
    } else {
        if (board) board->ShowXsOnGameBoard(false);
        Hint_RemoveListeners();
        retired_ = true;
        if (Button* button = myButton.get()) {
            button->SetInteractable(false);
            if (auto* picture = button->GetComponent<UIImage>()) picture->raycastTarget = false;
        }
    }
    ++hintCounter;
}

void Hint_AdManager::Hint_RemoveListeners() {
    click_.Disconnect();
    adverts_.Disconnect();
}
