// The play timer: one shared instance, the stored total as base, saves at focus loss, pause
// and quit.
#include "game/profile/PlayTimerMechanics.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SharedInstance.h"
#include "engine/core/Time.h"

using namespace engine;

// Adds this run's clock to a stored base and writes the sum to the preferences. The base is read
// once, by Start or by an earlier save, unless UpdateTimer or ResetTimePlayed has set it;
// baseKnown_ records that. Update refreshes the total each frame, and the focus, pause and quit
// events save it. Only the shared instance reacts to these events.
PlayTimerMechanics* PlayTimerMechanics::instance = nullptr;

namespace {
constexpr const char* kTimePlayedKey = "timePlayed";
}  // namespace

void PlayTimerMechanics::Awake() {
    ClaimSharedInstance(instance, this);
}

void PlayTimerMechanics::Start() {
    if (instance != this) return;  // a copy that is on its way out
    if (!baseKnown_) {
        startTime = PlayerPrefs::GetFloat(kTimePlayedKey, 0);
        baseKnown_ = true;
    }
    Refresh();
}

void PlayTimerMechanics::Update() {
    if (instance == this) Refresh();
}

void PlayTimerMechanics::OnDestroy() {
    ReleaseSharedInstance(instance, this);
}

void PlayTimerMechanics::Refresh() {
    // Computed afresh from the base, not summed frame by frame, so extra calls do no harm.
    currentTimePlayed = startTime + static_cast<float>(Time::timeAsDouble());
}

void PlayTimerMechanics::OnApplicationFocus(bool hasFocus) {
    if (instance != this || hasFocus) return;
    Debug::Log("Lost Focus");
    SaveTimePlayed();
}

void PlayTimerMechanics::OnApplicationPause(bool paused) {
    if (instance != this || !paused) return;
    Debug::Log("Pause");
    SaveTimePlayed();
}

void PlayTimerMechanics::OnApplicationQuit() {
    if (instance != this) return;
    Debug::Log("Quit");
    SaveTimePlayed();
}

void PlayTimerMechanics::UpdateTimer(float seconds) {
    Debug::Log("Timer Updated " + FormatFloat(seconds));
    startTime = seconds;
    baseKnown_ = true;
    Refresh();
}

void PlayTimerMechanics::SaveTimePlayed() {
    Debug::Log("TimePlayedSaved");
    if (!baseKnown_) {
        startTime = PlayerPrefs::GetFloat(kTimePlayedKey, 0);
        baseKnown_ = true;
    }
    Refresh();
    // The base stays as it was: with base 100, a save at 20 seconds stores 120 and one at 30
    // stores 130, not 150.
    PlayerPrefs::SetFloat(kTimePlayedKey, currentTimePlayed);
    PlayerPrefs::Save();
}

void PlayTimerMechanics::ResetTimePlayed() {
    Debug::Log("ResetPlayTime");
    PlayerPrefs::SetFloat(kTimePlayedKey, 0);
    startTime = 0;
    baseKnown_ = true;
    Refresh();
}
