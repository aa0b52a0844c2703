// Keys into the board's road moves: the same moves a finger makes, under the same rules.
#include "game/board/KeyboardRoad.h"

#include "engine/input/Input.h"
#include "game/board/CreateBoard.h"

using namespace engine;

namespace {

struct HeadKey {
    KeyCode arrow;
    char letter;
    int dx, dy;  // y grows upwards, as the board counts rows
};
constexpr HeadKey kHeadKeys[] = {
    {KeyCode::Left, 'a', -1, 0},
    {KeyCode::Right, 'd', 1, 0},
    {KeyCode::Up, 'w', 0, 1},
    {KeyCode::Down, 's', 0, -1},
};

// A letter pressed with Ctrl is a command (Ctrl+Z), not a move.
bool Pressed(KeyCode key) {
    return Input::GetKeyDown(key) && !Input::GetControlKeyDown(key);
}

}  // namespace

void KeyboardRoad::Update() {
    CreateBoard* board = gameBoard.get();
    if (!board) return;
    if (Input::GetKeyDown(KeyCode::Backspace) || Input::GetControlKeyDown(KeyCode::Z))
        board->UndoLastStep();
    if (Input::GetKeyDown(KeyCode::Escape)) board->TakeRoadBackToStart();
    for (const HeadKey& k : kHeadKeys)
        if (Pressed(k.arrow) || Pressed(LetterKey(k.letter))) board->MoveRoadHead(k.dx, k.dy);
}
