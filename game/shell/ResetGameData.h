// The two data resets: the debug button that keeps the debug switch, and the on-screen one.
#pragma once

#include "engine/core/Engine.h"
#include "game/shell/ImmediateGUI.h"

// The data reset button: a fresh profile and store, but the debug switch stays as it was.
class ResetGameData : public engine::Behaviour {
public:
    void ResetGameDataOnClick();
};

// The on-screen reset: an immediate-mode "Reset Data" button that empties the store entirely.
class PlayerDataDebugGUI : public engine::Behaviour {
public:
    // Screen points from the top-left corner.
    engine::Rect buttonRect{350, 20, 200, 100};
    int fontSize = 38;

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
