// A button that needs the internet: without a connection it shows itself disconnected and
// cannot be tapped.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace engine {
class Text;
}

class NoInternetButton : public engine::Behaviour {
public:
    static constexpr float kCheckDelay = 0.5f;

    engine::Sprite dcImage;                         // the "disconnected" picture
    engine::Handle<engine::Text> text;              // the button's label
    engine::Handle<engine::GameObject> extraStuff;  // hidden too when set

    void Start() override;
    engine::Routine CheckInternet();
};
