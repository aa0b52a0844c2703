// One-operation helpers that scenes and animations call, and markers without behaviour.
#pragma once

#include "engine/core/Engine.h"

// Switches off the animator on its object (called at the end of an animation).
class AnimatorOff : public engine::Behaviour {
public:
    void TurnAnimatorOff();
};

// Puts the game title back to its natural size.
class GameTitleMechanics : public engine::Behaviour {
public:
    void SetGameTitleSize();
};

// Asks for 60 frames a second when its object is created.
class FPS : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;
    void Awake() override;
    // The frame rate asked for; 0 until an FPS object has been created.
    static int requestedFrameRate();
};

// Safe-area markers: the desktop window has no notches or rounded corners to keep clear of.
class SafeAreaDetection : public engine::Behaviour {};
class SafeAreaPanel : public engine::Behaviour {};
