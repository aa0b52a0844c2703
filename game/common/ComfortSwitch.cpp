// Flipping a comfort setting in the preferences store and showing its state.
#include "game/common/ComfortSwitch.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/common/Comforts.h"
#include "game/common/SoundManager.h"

using namespace engine;

void ComfortSwitch::SwitchOnClick() {
    const bool on = !comforts::On(prefsKey.c_str());
    PlayerPrefs::SetInt(prefsKey, on ? 1 : 0);
    PlayerPrefs::Save();
    Debug::Log(prefsKey + (on ? " On" : " Off"));
    PlayNamedSound("selectSFX1");
    ShowState();
}

void ComfortSwitch::ShowState() {
    if (stateImage) stateImage->sprite = comforts::On(prefsKey.c_str()) ? onImage : offImage;
}
