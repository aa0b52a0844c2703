// Toggling "UserSoundOn", stopping the music or starting a new random track, and the two pictures.
#include "game/common/SoundButtonMechanics.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/common/SoundManager.h"

using namespace engine;

// Keeps the sound switch in the "UserSoundOn" preference. Awake reads it into `soundOn`, a click
// flips it and acts on the music, and SetSoundImages then shows the matching picture. With nothing
// stored, the sound counts as on.
void SoundButtonMechanics::Awake() {
    soundOn = PlayerPrefs::GetInt("UserSoundOn", 1);
    if (!buttonImage) buttonImage = GetComponent<UIImage>();
}

void SoundButtonMechanics::Start() {
    SetSoundImages();
}

void SoundButtonMechanics::SoundButtonOnClick() {
    if (soundOn == 1)
        TurnOffSound();
    else
        TurnOnSound();
    SetSoundImages();
}

void SoundButtonMechanics::TurnOffSound() {
    Debug::Log("SoundOff");
    PlayerPrefs::SetInt("UserSoundOn", 0);
    soundOn = PlayerPrefs::GetInt("UserSoundOn", 1);
    // The preference only keeps new sounds from starting, so music already playing is stopped
    // here.
    if (SoundManager::instance) SoundManager::instance->StopGameMusic();
}

void SoundButtonMechanics::TurnOnSound() {
    Debug::Log("SoundOn");
    // Stored before the calls below, because PlaySound reads this preference and stays silent
    // unless it is 1.
    PlayerPrefs::SetInt("UserSoundOn", 1);
    soundOn = PlayerPrefs::GetInt("UserSoundOn", 1);
    if (SoundManager::instance) {
        SoundManager::instance->PlaySound("selectSFX1");
        SoundManager::instance->StartGameMusic();
    }
}

void SoundButtonMechanics::SetSoundImages() {
    if (buttonImage) buttonImage->sprite = soundOn == 1 ? soundOnImage : soundOffImage;
}
