// The game's sounds, made from tones, noise and envelopes; the music when it is first needed.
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
    // The music tracks' samples take longer to make than the rest of a start: their clips make
    // them when a mixer first reads them (a run with no sound device never does). A program
    // that will play them calls this first, to have them made meanwhile on threads of their
    // own. The samples are the same however they were made.
    static void MakeInBackground();
    // Every name Clip knows, in the order of the sound table.
    static std::vector<std::string> Names();
};
