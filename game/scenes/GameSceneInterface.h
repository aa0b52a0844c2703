// The board scene's user interface: top buttons, results pop-up, coin bank, prize wheel, flower.
#pragma once

class CreateBoard;

namespace game_scene {

// Builds the canvas and its widgets and hands the board the objects it drives.
void BuildGameInterface(CreateBoard& board);

}  // namespace game_scene
