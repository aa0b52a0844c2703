// The debug hint: the board's trees on its forbidden squares.
#include "game/board/DebugHint.h"

#include "game/board/CreateBoard.h"

void DebugHint::HintButton2OnClick() {
    if (CreateBoard* board = gameboard.get()) board->ShowTreesOnGameBoard();
}
