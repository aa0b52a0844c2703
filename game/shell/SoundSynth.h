// The game's sounds, made from tones, noise and envelopes when the program starts (the music
// on threads of its own).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

class SoundSynth {
public:
    static constexpr int kSampleRate = 22050;

    // The clip of one named sound of the sound table ("selectSFX1", "Music2", ...); the same
    // clip object every time for a name, since clips are immutable. An unknown name gives none.
    static engine::AudioClipRef Clip(const std::string& name);
    // Starts making the slow clips (the two music tracks) on threads of their own, so that a
    // start does not wait for them while it has other work to do; Clip then waits for a clip
    // still being made. The clips are the same, sample for sample, however they were made.
    static void MakeInBackground();
    // Every name Clip knows, in the order of the sound table.
    static std::vector<std::string> Names();
};
