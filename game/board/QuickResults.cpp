// Hurrying the win sequence: game time runs fast from the player's tap until Next is ready.
#include "game/board/QuickResults.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/board/CreateBoard.h"
#include "game/board/SquareMechanics.h"
#include "game/common/Comforts.h"

using namespace engine;

// A won road keeps the end square as its last entry and locks the board; a mistake takes the
// end back off, and the help menu locks the board with the road short of the end.
bool QuickResults::Won() const {
    const CreateBoard* board = gameBoard.get();
    if (!board || board->touchEnabled || board->historyListOfSquares.empty()) return false;
    const SquareMechanics* last = board->historyListOfSquares.back().get();
    return last && last->end;
}

void QuickResults::Update() {
    CreateBoard* board = gameBoard.get();
    if (!board) return;
    if (hurrying_) {
        if (board->nextButton && board->nextButton->IsInteractable()) {
            StopHurrying();
            done_ = true;
        }
        return;
    }
    if (done_ || !comforts::On(comforts::kQuickResults) || !Won()) return;
    const bool tapped = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
    if (!tapped && !Input::GetKeyDown(KeyCode::Return)) return;
    hurrying_ = true;
    Time::SetTimeScale(hurrySpeed);
}

void QuickResults::StopHurrying() {
    if (!hurrying_) return;
    hurrying_ = false;
    Time::SetTimeScale(1);
}
