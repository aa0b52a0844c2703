// The player's total time played: a stored base plus the time of this run, saved whenever the
// app may be about to stop.
#pragma once

#include "engine/core/Engine.h"

class PlayTimerMechanics : public engine::Behaviour {
public:
    static PlayTimerMechanics* instance;

    float startTime = 0;          // seconds played before this run
    float currentTimePlayed = 0;  // startTime plus the game time since the app started

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Makes `seconds` the new base; the time since the app started still counts on top.
    void UpdateTimer(float seconds);
    // Stores the total under "timePlayed" and writes the preferences file at once, since
    // the app may be killed before the end of the frame.
    void SaveTimePlayed();
    // Leaves both the stored total and the base at 0; the time since the app started still
    // counts on top, as after UpdateTimer, and is stored by the next save.
    void ResetTimePlayed();

private:
    void Refresh();
    // Set once the base is known (read at Start or given by UpdateTimer), so that a save
    // that comes before Start stores the real total and not a count from zero.
    bool baseKnown_ = false;
};
