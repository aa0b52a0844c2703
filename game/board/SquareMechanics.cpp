// A square's start-up and its answers to touches: growing the road, cutting it back, the end.
#include "game/board/SquareMechanics.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Particles.h"
#include "game/board/HelpMenuMechanics.h"
#include "game/board/LevelManager.h"
#include "game/common/Comforts.h"
#include "game/common/SoundManager.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// ---- Start-up ----

void SquareMechanics::Start() {
    // TouchOnSquare, TouchEnterSquare and TouchUpSquare test this handle; helpers behind them,
    // such as EnterEndSquare, use it untested and count on that.
    gameBoard = GetComponentInParent<BoardInput>();
    SetGrassSortingOrder();
    if (coinSquare) {
        // The materials are picked first because the particle step copies the chosen pair to its
        // renderers.
        SetKeyMaterials();
        SetKeyParticleEffectMaterial();
    }
}

// Gives each row a band of three orders, so that rows with a smaller y are drawn in front. For y =
// 2 the edges get -6, the grass tiles -7 and the bottoms -8; the edges of y = 3 follow at -9.
void SquareMechanics::SetGrassSortingOrder() {
    const int y = gamePositionY;
    std::vector<GameObject*> groups;
    gameObject()->VisitTree(
        [&](const GameObject& o) {
            if (o.name == "GrassTiles") groups.push_back(const_cast<GameObject*>(&o));
            return true;
        },
        true);
    for (GameObject* group : groups) {
        for (SpriteRenderer* r : group->GetComponentsInChildren<SpriteRenderer>(true)) {
            const std::string& n = r->name();
            if (n.find("GrassTile") != std::string::npos) r->sortingOrder = -3 * y - 1;
            // Deliberately no else: a name holding both GrassTile and Bottom ends with the
            // bottom's order, one behind the tile's.
            if (n.find("Bottom") != std::string::npos) r->sortingOrder = -3 * y - 2;
            if (n == "Left" || n == "Right" || n == "Top") r->sortingOrder = -3 * y;
        }
    }
}

void SquareMechanics::SetKeyMaterials() {
    switch (keyNumber) {
        case 1: keyMaterial1 = keyMaterial1_key1, keyMaterial2 = keyMaterial2_key1; break;
        case 2: keyMaterial1 = keyMaterial1_key2, keyMaterial2 = keyMaterial2_key2; break;
        case 3: keyMaterial1 = keyMaterial1_key3, keyMaterial2 = keyMaterial2_key3; break;
        case 4: keyMaterial1 = keyMaterial1_key4, keyMaterial2 = keyMaterial2_key4; break;
        default: break;  // keys 5 and up keep the template's pair
    }
}

void SquareMechanics::SetKeyParticleEffectMaterial() {
    for (auto* r : GetComponentsInChildren<ParticleSystemRenderer>(true)) {
        if (r->name() == "Sun_Shines_03") r->material = keyMaterial1;
        if (r->name() == "Dust_01") r->material = keyMaterial2;
    }
}

// ---- Touches ----

void SquareMechanics::TouchOnSquare() {
    if (!gameBoard || !gameBoard->TouchEnabled()) return;
    // Tested before the black branch takes the square onto the road, so the tap that adds a square
    // does not set the flag and its release does not take the square off again.
    if (currentSquare) currentOnMouseDown = true;
    if (blackSquare) {
        // The history entry must come first: the change below asks the board for the entry before
        // this one to find its previous square.
        gameBoard->AddToHistoryList(this);
        ChangeBlackSquareToBlueSquare();
        CheckSquareForSecrets();
        // The change has set blueSquare, so going on would treat the new square as a click on
        // existing road.
        return;
    }
    if (!blueSquare) return;
    if (!end) {
        BlueSquareClicked();
        return;
    }
    EnterEndSquare("End Square Entered OnMouseDown");
}

void SquareMechanics::TouchEnterSquare() {
    if (!gameBoard || !gameBoard->TouchEnabled()) return;
    if (Input::touchCount() < 1 || Input::GetTouch(0).phase != TouchPhase::Moved) return;
    if (blackSquare) {
        gameBoard->AddToHistoryList(this);
        ChangeBlackSquareToBlueSquare();
        CheckSquareForSecrets();
    }
    if (!blueSquare) return;
    if (end) {
        EnterEndSquare("End Square Entered OnMouseEnter");
        return;
    }
    CheckBackTrackRedoVuro();
}

// Dragging back undoes one step at a time: on a road A, B, C, returning from C to B cuts the road
// to B, while entering A changes nothing.
void SquareMechanics::CheckBackTrackRedoVuro() {
    SquareMechanics* back = gameBoard->GetPreviousPreviousSquareInHistoryList();
    if (back && back == this) BlueSquareClicked();
}

void SquareMechanics::EnterEndSquare(const std::string& logLine) {
    gameBoard->AddToHistoryList(this);
    previousSquare = gameBoard->GetPreviousPreviousSquareInHistoryList();
    if (previousSquare) previousSquare->UpdateDisplayRoad(this);
    Debug::Log(logLine);
    // With this off, RayCastForSquares sends the end square no TouchUpSquare when the finger
    // lifts, unless the board sets it again.
    activate = false;
    DeleteEndRoadDisplay();
    DisplayCorrectTile();
    gameBoard->CalculateResult();
}

void SquareMechanics::TouchUpSquare() {
    // A tap on the tip C of a road A, B, C cuts it back to B. The press must have begun on C while
    // it was already current, and the start square is never given up.
    if (gameBoard && currentSquare && currentOnMouseDown && !start) {
        SquareMechanics* back = gameBoard->GetPreviousPreviousSquareInHistoryList();
        if (back) {
            gameBoard->HistoryAndSquaresResetToThisBlueSquare(back);
            gameBoard->SetActiveSquares(back);
        }
    }
    // Cleared even when nothing was undone, so that an old press cannot count at a later release.
    currentOnMouseDown = false;
}

void SquareMechanics::BlueSquareClicked() {
    // Stepping back from the current square is left to TouchUpSquare; a click here only cuts back
    // to an earlier one.
    if (currentSquare) return;
    gameBoard->HistoryAndSquaresResetToThisBlueSquare(this);
    gameBoard->SetActiveSquares(this);
}

void SquareMechanics::SquarePressDown() {
    transform().localPosition += Vector3(0, -0.05f, 0);
    BounceDown();
}

void SquareMechanics::SquareRelease() {
    // Takes back exactly the 0.05 of the press. The shifts are relative, so two presses in a row
    // would leave the square 0.10 low; the caller's down flag must make the two alternate.
    transform().localPosition += Vector3(0, 0.05f, 0);
    BounceUp();
}

// ---- Road state ----

void SquareMechanics::SetTouchBoxSize(float side) {
    if (auto* box = GetComponent<BoxCollider2D>()) box->size = {side, side};
}

void SquareMechanics::ChangeBlackSquareToBlueSquare() {
    previousSquare = gameBoard->GetPreviousPreviousSquareInHistoryList();
    UnHideRoadDisplay();
    UpdatePreviousDisplayRoad();
    DisplayRoad();
    PlayBurstEffect();
    SelectTileChangeAudioAndPlay();
    SetTouchBoxSize(1);
    // The flags switch before the board works out the active squares, so that it finds this square
    // already on the road.
    blueSquare = true;
    blackSquare = false;
    gameBoard->SetActiveSquares(this);
    if (coinSquare) BlackToBlueCoinSquare();
    // Assist: a forbidden square is marked as the road enters it, not only at the end square.
    if (isBad && comforts::On(comforts::kAssist)) ShowXIfBad();
}

void SquareMechanics::ChangeBlueSquareToBlackSquare() {
    HideRoadDisplay();
    if (isSecret > 0) CheckIfSecretsDisplayedAndHide();
    // Road squares have a box of 1. With squares one unit apart, two neighbours off the road leave
    // a gap of 0.1 between their boxes.
    SetTouchBoxSize(0.9f);
    activate = false;
    blueSquare = false;
    blackSquare = true;
    // Gives back the coin counted on entry, so taking a square on and off the road leaves the
    // count unchanged.
    if (coinSquare) BlueToBlackCoinSquare();
}

void SquareMechanics::BlackToBlueCoinSquare() {
    if (Transform* coin = transform().Find("coin")) coin->gameObject()->SetActive(false);
    PlayNamedSound("Sign");
    gameBoard->IncreaseCoinCount();
    gameBoard->EndSquareBounce();
}

void SquareMechanics::BlueToBlackCoinSquare() {
    if (Transform* coin = transform().Find("coin")) coin->gameObject()->SetActive(true);
    gameBoard->DecreaseCoinCount();
}

void SquareMechanics::CheckIfSecretsDisplayedAndHide() {
    // Children are chosen by their position in the template, so reordering them there would hide
    // the wrong parts.
    SetChildActive(3, false);
    SetChildActive(5, false);
}

void SquareMechanics::SelectTileChangeAudioAndPlay() {
    int pick = Random::Range(1, 3);
    // The sound's name is joined from the surface and the pick: with pick 1 a blank square plays
    // WoodSFX1, a plain green one grassSFX1.
    bool wood = orangeSquare || blankSquare;
    PlayNamedOneShot((wood ? "WoodSFX" : "grassSFX") + std::to_string(pick));
}

void SquareMechanics::CheckSquareForSecrets() {
    // A road with a mistake on it reveals no secret, even on a square that holds one.
    if (gameBoard->CheckForMistakesOnRoad() > 0) return;
    if (isSecret < 1) return;
    const int b = LevelManager::levelManager ? LevelManager::levelManager->block : 1;
    const int k = isSecret;
    GameDataControl* gd = GameDataControl::gdControl;
    std::vector<int>* secrets = gd ? gd->SecretsOfBlock(b) : nullptr;
    // Secrets count from 1 and the list from 0, so secret 3 is read at index 2. A missing profile
    // or a list too short counts as not yet found.
    if (secrets && k - 1 < static_cast<int>(secrets->size()) && (*secrets)[k - 1] != 0) {
        Debug::Log("This secret has already been discovered.");
        return;
    }
    PlaySecretFoundFX();
    Debug::Log("Congrats, secret " + std::to_string(k) + "for block " + std::to_string(b - 1) +
               " has been discovered.");
    Debug::Log("Finish the level to collect it");
    // Only marks the find on the square; nothing is written to the profile here.
    secretFound = true;
    CheckIfItsTheFirstSecretEverFound();
}

void SquareMechanics::CheckIfItsTheFirstSecretEverFound() {
    LevelManager* lm = LevelManager::levelManager;
    // Decided by the level, not by the secrets already found: only campaign block 2, level 1 goes
    // on to the help.
    if (!lm || lm->scroll != 0 || lm->block != 2 || lm->level != 1) return;
    Debug::Log("first secret in the game");
    // Touch goes off at once, so that the player cannot change the road during the second before
    // the help opens.
    gameBoard->DisableTouch();
    StartCoroutine(ShowSecretHelpLater());
}

Routine SquareMechanics::ShowSecretHelpLater() {
    co_await WaitForSeconds(1.0f);
    // Tested after the wait, because the board or its menu may be gone by then.
    if (gameBoard && gameBoard->HelpMenu()) gameBoard->HelpMenu()->FirstSecret();
}

void SquareMechanics::SetChildActive(int childIndex, bool active) {
    if (Transform* c = transform().GetChild(childIndex)) c->gameObject()->SetActive(active);
}
