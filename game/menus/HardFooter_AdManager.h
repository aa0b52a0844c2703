// A single video button of the daily hard card (in its footer), opening the card when its video
// is watched to the end.
#pragma once

#include "game/menus/Hard_AdManager.h"

class HardFooter_AdManager : public HardBlockVideoButtons {
public:
    engine::Handle<engine::Button> myButton;  // the button it sits on

protected:
    std::vector<engine::Button*> VideoButtons() const override;
};
