// Bobbing pointing hands: the shared movement and the two plain hands.
#pragma once

#include "engine/core/Engine.h"

// Every frame while not moving, a hand resting exactly on one of its two positions starts a
// move to the other; a move ends exactly on its target. A hand its parent has moved meanwhile
// rests on neither position and stays still until it is put back.
class HandBobble : public engine::Behaviour {
public:
    engine::Vector3 startPosition, endPosition;  // local positions
    float moveTimer = 1;
    bool moving = false;

protected:
    // One frame of bobbing; with `xOnly` only the horizontal coordinates are compared.
    void Bob(bool xOnly = false);
    // A move back to `startPosition` has ended.
    virtual void ReturnedToStart() {}

private:
    engine::Routine MoveTo(engine::Vector3 target, bool toStart);
};

// Bobs 75 units up and down for ever.
class HandBobble1 : public HandBobble {
public:
    static constexpr float kDrop = 75;
    void Start() override;
    void Update() override;
};

// Waits 0.4 s, then bobs 50 units sideways for ever.
class HandBobble2 : public HandBobble {
public:
    static constexpr float kShift = 50;
    bool moveToStartingPosition = false;

    HandBobble2() { moving = true; }
    void Start() override;
    void Update() override;

private:
    engine::Routine TakePositionsSoon();
};
