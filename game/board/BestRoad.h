// A level's best road: on the results screen, a tap on its button shows the shortest clean road
// of the board beside the road the player won with, each with its length in steps.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}
class CreateBoard;

class BestRoad : public engine::Behaviour {
public:
    engine::Handle<CreateBoard> gameBoard;
    engine::Handle<engine::GameObject> panel;  // hidden until the tap; a tap on it hides it
    engine::Handle<engine::GameObject> playerMap, shortestMap;
    engine::Handle<engine::Text> playerText, shortestText;
    float mapSide = 380;  // reference pixels of a map's longer side
    engine::Color groundColour, ruleColour, keyColour, roadColour, endsColour;

    void ShowBestRoadOnClick();
    void HideBestRoadOnClick();

    // What the last tap showed: the two roads as square indices, start first.
    const std::vector<int>& playerRoad() const { return playerRoad_; }
    const std::vector<int>& shortestRoad() const { return shortestRoad_; }

private:
    void DrawMap(engine::GameObject& holder, const std::vector<int>& road);
    std::vector<int> playerRoad_, shortestRoad_;
};
