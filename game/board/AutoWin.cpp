// The debug auto-win: the board's ordinary win, once.
#include "game/board/AutoWin.h"

#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"

using namespace engine;

// Asks the linked board, if it still exists, for its win, then switches off its own button and
// image, whichever are present.
void AutoWin::AutoWinOnClick() {
    if (CreateBoard* board = gameboard.get()) board->NormalWin();
    if (auto* button = GetComponent<Button>()) button->SetInteractable(false);
    if (auto* picture = GetComponent<UIImage>()) picture->raycastTarget = false;
}
