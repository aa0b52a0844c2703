// The two data resets (the debug button that keeps the debug switch, and the on-screen one),
// each of which asks before it wipes anything.
#pragma once

#include "engine/core/Engine.h"
#include "game/common/ImmediateGUI.h"

// A reset cannot be undone, so it is never one tap: the question "Reset all game data?" comes
// up over the screen with "Confirm Reset" and "Keep Data", and only the first wipes the save.
class ResetQuestion {
public:
    enum class Answer { None, Reset, Keep };

    static constexpr const char* kQuestion = "Reset all game data?";
    static constexpr const char* kConfirm = "Confirm Reset";
    static constexpr const char* kKeep = "Keep Data";

    // Draws the question with its two buttons (between the gui's Begin and End) and says which
    // was clicked since the last frame.
    static Answer Ask(ImmediateGUI& gui);
};

// The data reset button: a fresh profile and store, but the debug switch stays as it was.
class ResetGameData : public engine::Behaviour {
public:
    bool confirming = false;  // the question is up

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The button: puts the question up.
    void ResetGameDataOnClick();
    // The question's "Confirm Reset": the reset itself.
    void ConfirmReset();

private:
    ImmediateGUI gui_;
};

// The on-screen reset: an immediate-mode "Reset Data" button that empties the store entirely
// once the question that replaces it has been answered "Confirm Reset".
class PlayerDataDebugGUI : public engine::Behaviour {
public:
    // Screen points from the top-left corner.
    engine::Rect buttonRect{350, 20, 200, 100};
    int fontSize = 38;
    bool confirming = false;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ResetData();

private:
    ImmediateGUI gui_;
};

// What both resets share: the player data's initial values, an empty store, the play timer
// at zero. The caller reloads the scene after whatever it restores.
void ResetProfileStoreAndTimer();
