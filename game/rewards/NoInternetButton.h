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
    engine::Sprite dcImage;                         // the "disconnected" picture
    engine::Handle<engine::Text> text;              // the button's label
    engine::Handle<engine::GameObject> extraStuff;  // hidden too when set
    float checkDelay = 0;  // how long after start the network is first checked

    void Start() override;
    engine::Routine CheckInternet();
};
