// The road: its history, the head, which squares accept touches, cutting back, keys and effects.
#include <algorithm>

#include "engine/core/Debug.h"
#include "game/board/CreateBoard.h"
#include "game/board/SquareMechanics.h"

using namespace engine;

// Each change of the road is a move on the board's road of square indices; the history list of
// squares is redrawn from it.

void CreateBoard::ShowRoad() {
    // Rebuilds the whole list, so historyListOfSquares is a copy of boardState.road and a change
    // made directly to it is lost at the next call. It refreshes no effects; the callers use
    // PrintHistoryList for that.
    historyListOfSquares.clear();
    for (int square : boardState.road) historyListOfSquares.emplace_back(SquareAtIndex(square));
}

// Like the two removals below, this changes boardState first, then redraws the list, then prints.
// Printing earlier would log the old road and set the effects from it.
void CreateBoard::AddToHistoryList(SquareMechanics* s) {
    boardState.Extend(s->gamePositionIndex);
    ShowRoad();
    PrintHistoryList();
}

void CreateBoard::RemoveFromHistoryList(SquareMechanics* s) {
    boardState.Remove(s->gamePositionIndex);
    ShowRoad();
    PrintHistoryList();
}

void CreateBoard::RemoveLastFromHistoryList() {
    boardState.TakeBackLast();
    ShowRoad();
    PrintHistoryList();
}

// More than a log: it also refreshes the start, end and key effects, so leaving out the call
// leaves them showing the road as it was before.
void CreateBoard::PrintHistoryList() {
    std::string line = "History List: ";
    for (auto& h : historyListOfSquares) line += (h ? h->name() : std::string("?")) + "  ";
    Debug::Log(line);
    UpdateGameBoardEffectsAndSprites();
}

SquareMechanics* CreateBoard::GetFirstSquareInHistoryList() const {
    return historyListOfSquares.empty() ? nullptr : historyListOfSquares.front().get();
}

// Gives the last square of the list, the same one as RoadHead, but null while the road has fewer
// than two squares. For a road A, B, C this is C, and GetPreviousPreviousSquareInHistoryList gives
// B.
SquareMechanics* CreateBoard::GetPreviousSquareInHistoryList() const {
    if (historyListOfSquares.size() < 2) return nullptr;
    return historyListOfSquares.back().get();
}

SquareMechanics* CreateBoard::GetPreviousPreviousSquareInHistoryList() const {
    if (historyListOfSquares.size() < 2) return nullptr;
    return historyListOfSquares[historyListOfSquares.size() - 2].get();
}

SquareMechanics* CreateBoard::RoadHead() const {
    return historyListOfSquares.empty() ? nullptr : historyListOfSquares.back().get();
}

// Shortens the road so that it ends at the target, then turns the removed squares black again. The
// list is redrawn before those squares change, so they change against the shortened road.
void CreateBoard::ResetHistoryListTo(SquareMechanics* target) {
    // With no road there is nothing to cut: the target becomes its first square, and the sound,
    // the burst and the effect refresh are skipped.
    if (boardState.road.empty()) {
        boardState.Extend(target->gamePositionIndex);
        ShowRoad();
        return;
    }
    std::vector<SquareMechanics*> cutOff;
    for (int square : boardState.CutBackTo(target->gamePositionIndex))
        cutOff.push_back(SquareAtIndex(square));
    ShowRoad();
    PrintHistoryList();
    target->SelectTileChangeAudioAndPlay();
    target->PlayBurstEffect();
    ResetSquaresInDeletedHistory(cutOff);
}

// Goes through the list from its end to its start, passing over indices that gave no square.
void CreateBoard::ResetSquaresInDeletedHistory(const std::vector<SquareMechanics*>& deleted) {
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
        if (*it) (*it)->ChangeBlueSquareToBlackSquare();
}

void CreateBoard::HistoryAndSquaresResetToThisBlueSquare(SquareMechanics* clicked) {
    Debug::Log("Resetting History List to " + clicked->name());
    ResetHistoryListTo(clicked);
}

// The order matters. Old permissions are cleared first and the neighbours of the new head opened
// last; the other way round, the clearing would close the neighbours just opened.
void CreateBoard::SetActiveSquares(SquareMechanics* s) {
    DeactiveNonBlueSquares();
    SetCurrentPlayerSquare(s);
    SetAdjescentSquaresActive(GetAdjescentSquares(s));
}

void CreateBoard::SetCurrentPlayerSquare(SquareMechanics* s) {
    // The old flag is cleared before the new one is set, so that choosing the same square again
    // leaves it current.
    DeactivateOldCurrentPlayerSquare();
    s->currentSquare = true;
    currentPlayerSquare = s;
}

void CreateBoard::DeactivateOldCurrentPlayerSquare() {
    if (currentPlayerSquare) currentPlayerSquare->currentSquare = false;
}

// Blue squares keep their touch so that the road can be cut back to them. The end square loses its
// touch even when blue, and gets it back only as a neighbour of the head.
void CreateBoard::DeactiveNonBlueSquares() {
    for (auto& h : activeGameBoard)
        if (h && (!h->blueSquare || h->end)) h->activate = false;
}

void CreateBoard::SetAdjescentSquaresActive(const std::vector<SquareMechanics*>& adjescent) {
    for (SquareMechanics* s : adjescent)
        if (s && (s->blackSquare || (s->end && s->blueSquare))) s->activate = true;
}

// Null entries are skipped, and an empty list gives false.
bool CreateBoard::CheckIfAnySquaresAreCurrent(const std::vector<SquareMechanics*>& adjescent) const {
    return std::any_of(adjescent.begin(), adjescent.end(),
                       [](SquareMechanics* s) { return s && s->currentSquare; });
}

void CreateBoard::IncreaseCoinCount() {
    // Counts keys, despite the method's name. The refresh follows at once because the end sign
    // depends on this number equalling availableKeys.
    ++keysGrabbed;
    UpdateGameBoardEffectsAndSprites();
}

void CreateBoard::DecreaseCoinCount() {
    --keysGrabbed;
    UpdateGameBoardEffectsAndSprites();
}

void CreateBoard::EndSquareBounce() {
    if (SquareMechanics* e = GetEndingSquare()) e->BounceObect();
}

// Sets the effects from the road's length and the keys. A road of one square lights the start; a
// longer one turns the start off and, on a board without keys, lights the end. With keys the end
// waits until all are grabbed, while each key still off the road keeps its own effect. Nothing
// changes while the road is empty or the start or end square is missing.
void CreateBoard::UpdateGameBoardEffectsAndSprites() {
    const size_t n = historyListOfSquares.size();
    SquareMechanics* endSquare = GetEndingSquare();
    SquareMechanics* startSquare = GetStartingSquare();
    if (!endSquare || !startSquare || n == 0) return;
    if (availableKeys <= 0) {
        if (n > 1) {
            startSquare->TurnOffStartEffect();
            endSquare->TurnOnEndEffect();
        } else {
            startSquare->TurnOnStartEffect();
            endSquare->TurnOffEndEffect();
        }
        return;
    }
    // Called before keySquares is read in either branch below.
    GetKeySquares();
    if (n > 1) {
        startSquare->TurnOffStartEffect();
        for (auto& key : keySquares) {
            bool onRoad = std::find(historyListOfSquares.begin(), historyListOfSquares.end(),
                                    key) != historyListOfSquares.end();
            if (onRoad)
                key->TurnOffKeyEffect();
            else
                key->TurnOnKeyEffect();
        }
        // With 3 keys, the full sign needs keysGrabbed to be exactly 3. The two endSign flags keep
        // the change from being repeated on every refresh.
        if (keysGrabbed == availableKeys) {
            if (!endSignCompleted) {
                endSquare->TurnOnEndEffect();
                ChangeEndSquareEndPostFull();
            }
        } else if (!endSignEmptyCompleted) {
            endSquare->TurnOffEndEffect();
            ChangeEndSquareEndPostEmpty();
        }
    } else {
        startSquare->TurnOnStartEffect();
        for (auto& key : keySquares) key->TurnOffKeyEffect();
        endSquare->TurnOffEndEffect();
        ChangeEndSquareEndPostEmpty();
    }
}

// ---- Undo and keyboard moves: the road's own touch answers, reached without a finger ----

void CreateBoard::UndoLastStep() {
    if (!touchEnabled || historyListOfSquares.size() < 2) return;
    // The square before the head answers as if it had been touched, so undo follows the same path
    // as cutting the road back by hand.
    if (SquareMechanics* back = GetPreviousPreviousSquareInHistoryList()) back->BlueSquareClicked();
}

void CreateBoard::MoveRoadHead(int dx, int dy) {
    SquareMechanics* head = currentPlayerSquare.get();
    if (!touchEnabled || !head || historyListOfSquares.empty()) return;
    // The offset counts from the current square: from (2, 3), a dx of 1 and dy of 0 looks at (3,
    // 3). A missing square, or one that SetActiveSquares has not opened, ends the move.
    SquareMechanics* next = SquareAt(head->gamePositionX + dx, head->gamePositionY + dy);
    if (!next || !next->activate) return;
    // Onto the square before the head: one step back; onto open ground or the end next to the
    // head: the road goes on. Any other road square is left alone, as a drag over it is.
    if (next == GetPreviousPreviousSquareInHistoryList())
        next->BlueSquareClicked();
    else if (next->blackSquare || next->end)
        next->TouchOnSquare();
}

void CreateBoard::TakeRoadBackToStart() {
    // A road of one square is already at its start, so at least two are needed.
    if (!touchEnabled || historyListOfSquares.size() < 2) return;
    if (SquareMechanics* first = GetFirstSquareInHistoryList()) first->BlueSquareClicked();
}
