// What the squares and the board's tools ask of their board: touches on and off, the road's
// moves and history, the judging, the crosses, the board's size. The board implements it; the
// squares and tools hold it through a BoardLink, so that they need not know the board itself.
#pragma once

#include <cstddef>

#include "engine/core/Object.h"

class SquareMechanics;
class HelpMenuMechanics;

class BoardInput {
public:
    // Touches.
    virtual bool TouchEnabled() const = 0;
    virtual void EnableTouch() = 0;
    virtual void DisableTouch() = 0;

    // The squares around one (null off the board).
    virtual SquareMechanics* GetAbove(SquareMechanics* targetSquare) const = 0;
    virtual SquareMechanics* GetBelow(SquareMechanics* targetSquare) const = 0;
    virtual SquareMechanics* GetLeft(SquareMechanics* targetSquare) const = 0;
    virtual SquareMechanics* GetRight(SquareMechanics* targetSquare) const = 0;

    // The road: its history, the square at its head (null on an empty road), its moves.
    virtual void AddToHistoryList(SquareMechanics* currentSquare) = 0;
    virtual SquareMechanics* GetPreviousPreviousSquareInHistoryList() const = 0;
    virtual SquareMechanics* RoadHead() const = 0;
    virtual void HistoryAndSquaresResetToThisBlueSquare(SquareMechanics* clickedBlueSquare) = 0;
    virtual void SetActiveSquares(SquareMechanics* currentSquare) = 0;
    virtual void IncreaseCoinCount() = 0;
    virtual void DecreaseCoinCount() = 0;
    virtual void EndSquareBounce() = 0;

    // Judging, and the crosses on forbidden squares.
    virtual void CalculateResult() = 0;
    virtual int CheckForMistakesOnRoad() const = 0;
    virtual void HintShowSomeXs() = 0;
    virtual void ShowXsOnGameBoard(bool tutorial) = 0;

    // The board's width in squares, the border around it (in squares) and its help pages.
    virtual int BoardWidth() const = 0;
    virtual float BorderSize() const = 0;
    virtual HelpMenuMechanics* HelpMenu() const = 0;

protected:
    ~BoardInput() = default;
};

// A weak link to a board through BoardInput: empty once the board's object has been destroyed,
// as an engine handle is.
class BoardLink {
public:
    BoardLink() = default;
    BoardLink(std::nullptr_t) {}
    BoardLink(BoardInput* board) : object_(dynamic_cast<engine::Object*>(board)), input_(board) {}

    BoardInput* get() const { return object_.get() ? input_ : nullptr; }
    BoardInput* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    engine::Handle<engine::Object> object_;
    BoardInput* input_ = nullptr;
};
