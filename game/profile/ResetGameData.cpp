// The resets, which differ only in what becomes of "DebugOn", and the question both ask first.
#include "game/profile/ResetGameData.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayTimerMechanics.h"

using namespace engine;

namespace {
void ReloadCurrentScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}
constexpr int kQuestionFontSize = 44;
}  // namespace

ResetQuestion::Answer ResetQuestion::Ask(ImmediateGUI& gui) {
    // In the middle of the screen, whatever its size: the question, its two answers under it.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float boxW = std::min(w * 0.8f, h * 0.5f), boxH = boxW * 0.3f;
    const float gap = boxW * 0.04f, buttonW = (boxW - gap) / 2, buttonH = boxW * 0.2f;
    const Rect box{(w - boxW) / 2, (h - boxH - gap - buttonH) / 2, boxW, boxH};
    const float buttonY = box.y + boxH + gap;
    gui.Box(box, kQuestion, kQuestionFontSize);
    const bool reset = gui.Button({box.x, buttonY, buttonW, buttonH}, kConfirm, kQuestionFontSize);
    const bool keep =
        gui.Button({box.x + buttonW + gap, buttonY, buttonW, buttonH}, kKeep, kQuestionFontSize);
    return reset ? Answer::Reset : keep ? Answer::Keep : Answer::None;
}

void ResetProfileStoreAndTimer() {
    if (GameDataControl::gdControl) GameDataControl::gdControl->ResetPlayerData();
    PlayerPrefs::DeleteAll();
    if (PlayTimerMechanics::instance) PlayTimerMechanics::instance->ResetTimePlayed();
}

void ResetGameData::ResetGameDataOnClick() {
    Debug::Log("Reset Data asks for confirmation");
    confirming = true;
}

void ResetGameData::Update() {
    if (!confirming) return gui_.Hide();
    gui_.Begin();
    const ResetQuestion::Answer answer = ResetQuestion::Ask(gui_);
    gui_.End();
    if (answer == ResetQuestion::Answer::Keep) confirming = false;
    if (answer == ResetQuestion::Answer::Reset) ConfirmReset();
}

void ResetGameData::OnDisable() {
    confirming = false;
    gui_.Hide();
}

void ResetGameData::OnDestroy() {
    gui_.Destroy();
}

void ResetGameData::ConfirmReset() {
    confirming = false;
    gui_.Hide();
    const int debugOn = PlayerPrefs::GetInt("DebugOn", 0);
    ResetProfileStoreAndTimer();
    PlayerPrefs::SetInt("DebugOn", debugOn);
    ReloadCurrentScene();
}

void PlayerDataDebugGUI::Update() {
    gui_.Begin();
    // The button stays first while the question is up, so each widget keeps its place in the
    // pool and a click is never read as the other answer.
    if (gui_.Button(buttonRect, "Reset Data", fontSize) && !confirming) {
        Debug::Log("Reset Data asks for confirmation");
        confirming = true;
    }
    if (confirming) {
        const ResetQuestion::Answer answer = ResetQuestion::Ask(gui_);
        if (answer == ResetQuestion::Answer::Keep) confirming = false;
        if (answer == ResetQuestion::Answer::Reset) ResetData();
    }
    gui_.End();
}

void PlayerDataDebugGUI::OnDisable() {
    confirming = false;
    gui_.Hide();
}

void PlayerDataDebugGUI::OnDestroy() {
    gui_.Destroy();
}

void PlayerDataDebugGUI::ResetData() {
    confirming = false;
    ResetProfileStoreAndTimer();
    ReloadCurrentScene();
}
