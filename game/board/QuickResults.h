// Quick results: with the setting on, a tap (or Return) once the level is won hurries the win
// sequence along until Next can be pressed. Every step still happens, in the same order, so the
// coins, secrets and saves are those of the sequence at its own pace.
#pragma once

#include "engine/core/Engine.h"

class CreateBoard;

class QuickResults : public engine::Behaviour {
public:
    engine::Handle<CreateBoard> gameBoard;
    float hurrySpeed = 12;  // game seconds per real second while hurrying

    void Update() override;
    void OnDestroy() override { StopHurrying(); }
    bool hurrying() const { return hurrying_; }

private:
    bool Won() const;
    void StopHurrying();
    bool hurrying_ = false;
    bool done_ = false;
};
