// The results title: a tap shows the next of its six titles.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Text;
}

class ReultsHeader : public engine::Behaviour {
public:
    engine::Handle<engine::Text> titleText;
    std::vector<std::string> titleKeys{"resultMenu_Title_0", "resultMenu_Title_1",
                                       "resultMenu_Title_2", "resultMenu_Title_3",
                                       "resultMenu_Title_4", "resultMenu_Title_5"};
    int nextTitle = 0;  // the key the next tap shows

    void ResultsHeaderOnClick();
};
