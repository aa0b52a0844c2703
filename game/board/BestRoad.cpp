// The best road: the rule book's exact solver asked once per tap, and two small maps drawn from
// the board's grid with a road on each.
#include "game/board/BestRoad.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"
#include "game/common/SoundManager.h"
#include "game/localisation/LocalisedText.h"
#include "puzzle/Solver.h"

using namespace engine;

void BestRoad::ShowBestRoadOnClick() {
    CreateBoard* board = gameBoard.get();
    if (!board || !panel) return;
    PlayNamedSound("selectSFX1");
    const puzzle::Board& state = board->BoardState();
    playerRoad_ = state.road;
    const puzzle::RoadSearch best = puzzle::Solver(state.grid).ShortestRoad();
    // The player's winning road is a clean road too: when the search is cut short before it
    // finds a shorter one, that is the best road known.
    shortestRoad_ = best.found && best.road.size() <= playerRoad_.size() ? best.road : playerRoad_;
    panel->SetActive(true);
    if (playerMap) DrawMap(*playerMap, playerRoad_);
    if (shortestMap) DrawMap(*shortestMap, shortestRoad_);
    // A road's length is its steps, as the level tools count it: squares on it less one.
    auto steps = [](const std::vector<int>& road) {
        return std::to_string(road.empty() ? 0 : road.size() - 1);
    };
    if (playerText) playerText->text = LocalisedFormat("resultsMenu_yourRoad", steps(playerRoad_));
    if (shortestText)
        shortestText->text = LocalisedFormat("resultsMenu_shortestRoad", steps(shortestRoad_));
}

void BestRoad::HideBestRoadOnClick() {
    PlayNamedSound("selectSFX1");
    if (panel) panel->SetActive(false);
}

// One cell per square, the board's rows from the bottom up as on the board; road squares in the
// road's colour over everything else.
void BestRoad::DrawMap(GameObject& holder, const std::vector<int>& road) {
    for (int i = holder.transform().childCount() - 1; i >= 0; --i)
        Destroy(holder.transform().GetChild(i)->gameObject());
    CreateBoard* board = gameBoard.get();
    if (!board) return;
    const puzzle::Grid& grid = board->BoardState().grid;
    if (grid.Size() == 0) return;
    const float cell = mapSide / static_cast<float>(std::max(grid.width, grid.height));
    const float left = -cell * static_cast<float>(grid.width) / 2;
    const float bottom = -cell * static_cast<float>(grid.height) / 2;
    for (int i = 0; i < grid.Size(); ++i) {
        const puzzle::Kind kind = puzzle::GameKind(grid.cells[static_cast<size_t>(i)]);
        const bool onRoad = std::find(road.begin(), road.end(), i) != road.end();
        Color colour = groundColour;
        if (puzzle::IsRuleSquare(kind)) colour = ruleColour;
        if (kind == puzzle::Kind::Key) colour = keyColour;
        if (onRoad) colour = roadColour;
        if (kind == puzzle::Kind::Start || kind == puzzle::Kind::End) colour = endsColour;
        GameObject* o = GameObject::Create("Cell", &holder.transform());
        auto* rt = RectTransform::Of(*o);
        rt->SetSizeDelta({cell - 2, cell - 2});
        rt->SetAnchoredPosition({left + cell * (static_cast<float>(grid.X(i)) + 0.5f),
                                 bottom + cell * (static_cast<float>(grid.Y(i)) + 0.5f)});
        auto* image = o->AddComponent<UIImage>();
        image->color = colour;
        image->raycastTarget = false;
    }
}
