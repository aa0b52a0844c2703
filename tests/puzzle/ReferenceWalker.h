// The automatic player written plainly, the way its rules read: a square record per square, each
// its own object as the designer's scene holds one component per square, forbidden squares
// marked afresh before every walk, the list of moves rebuilt at every step.
// Tests hold the fast walker to it; the benchmark measures against it.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Rng.h"

namespace puzzle::fixtures {

class ReferenceWalker {
public:
    // requiredKeys: the keys a walk must hold before the end counts (0: none needed).
    ReferenceWalker(const Grid& grid, int requiredKeys)
        : gameBoardWidth_(grid.width), gameBoardHeight_(grid.height), numOfCoins_(requiredKeys) {
        for (int i = 0; i < grid.Size(); ++i) {
            auto s = std::make_unique<SquareMechanicsAuto>();
            s->gamePositionX = grid.X(i);
            s->gamePositionY = grid.Y(i);
            s->gamePositionIndex = i;
            const Kind kind = grid.cells[i];
            s->start = kind == Kind::Start;
            s->end = kind == Kind::End;
            s->blueSquare = s->start || s->end || kind == Kind::Road || kind == Kind::WaterRoad;
            s->orangeSquare = kind == Kind::Water || kind == Kind::WaterRoad;
            s->greenSquare = kind == Kind::Green;
            s->redSquare = kind == Kind::Red;
            s->coinSquare = kind == Kind::Key;
            s->blackSquare = !s->blueSquare && !s->greenSquare && !s->redSquare;
            s->changeSquaresIndex = CycleIndex(*s);
            activeGameBoard_.push_back(std::move(s));
        }
        for (const auto& s : activeGameBoard_) {
            s->startMid = NewMarker(s->start);
            s->endMid = NewMarker(s->end);
            s->coinMid = NewMarker(s->coinSquare);
            s->orangeMid = NewMarker(s->orangeSquare && s->blackSquare);
        }
    }

    // Every bound passed to the generator is appended here when set.
    std::vector<int>* drawLog = nullptr;

    // One walk (one attempt of the playability test): true when it is won.
    bool Walk(Rng& rng) {
        for (const auto& s : activeGameBoard_) {
            s->unavailable = false;
            s->isBad = false;
        }
        coinVictory_ = 0;
        steps_ = 0;
        SetIsBadOnSquares();
        startingSquare_ = nullptr;
        for (const auto& s : activeGameBoard_) {
            if (s->start) startingSquare_ = s.get();
        }
        currentSquare_ = startingSquare_;
        FindAvailableMoves(currentSquare_);
        return MoveAI(rng);
    }

    int LastSteps() const { return steps_; }

private:
    // A marker shown on start, end, key and water squares.
    struct Marker {
        bool shown = false;
    };

    // The generator's square, with the fields its rules give it.
    struct SquareMechanicsAuto {
        int gamePositionX = 0;
        int gamePositionY = 0;
        int gamePositionIndex = 0;
        bool start = false;
        bool end = false;
        bool blueSquare = false;
        bool blackSquare = false;
        bool greenSquare = false;
        bool redSquare = false;
        bool orangeSquare = false;
        bool coinSquare = false;
        bool isBad = false;
        bool unavailable = false;
        int changeSquaresIndex = 0;
        const Marker* startMid = nullptr;
        const Marker* endMid = nullptr;
        const Marker* coinMid = nullptr;
        const Marker* orangeMid = nullptr;
    };

    // The square's place in the editing cycle, tested in order, later matches overriding.
    static int CycleIndex(const SquareMechanicsAuto& s) {
        int index = 0;
        if (s.start) index = 0;
        if (s.blackSquare && !s.coinSquare && !s.orangeSquare) index = 1;
        if (s.greenSquare) index = 7;
        if (s.redSquare) index = 3;
        if (s.end) index = 4;
        if (s.blackSquare && s.coinSquare) index = 5;
        if (s.blackSquare && s.orangeSquare) index = 6;
        if (s.blueSquare && !s.start && !s.end) index = 2;
        return index;
    }

    const Marker* NewMarker(bool shown) {
        markers_.push_back(std::make_unique<Marker>(Marker{shown}));
        return markers_.back().get();
    }

    // Neighbours by index; above and below of a missing square are missing.
    SquareMechanicsAuto* Square(int index) const { return activeGameBoard_[index].get(); }
    SquareMechanicsAuto* Above(const SquareMechanicsAuto* s) const {
        return s && s->gamePositionY + 1 < gameBoardHeight_ ? Square(s->gamePositionIndex + 1)
                                                            : nullptr;
    }
    SquareMechanicsAuto* Below(const SquareMechanicsAuto* s) const {
        return s && s->gamePositionY >= 1 ? Square(s->gamePositionIndex - 1) : nullptr;
    }
    SquareMechanicsAuto* Left(const SquareMechanicsAuto* s) const {
        return s->gamePositionX >= 1 ? Square(s->gamePositionIndex - gameBoardHeight_) : nullptr;
    }
    SquareMechanicsAuto* Right(const SquareMechanicsAuto* s) const {
        return s->gamePositionX + 1 < gameBoardWidth_
                   ? Square(s->gamePositionIndex + gameBoardHeight_)
                   : nullptr;
    }

    static void MarkBad(SquareMechanicsAuto* s) {
        if (s && (s->blackSquare || (s->blueSquare && !s->start && !s->end))) s->isBad = true;
    }

    void SetIsBadOnSquares() {
        for (const auto& s : activeGameBoard_) {
            if (s->greenSquare) {
                MarkBad(Left(s.get()));
                MarkBad(Right(s.get()));
            }
        }
        for (const auto& s : activeGameBoard_) {
            if (s->redSquare) {
                MarkBad(Above(s.get()));
                MarkBad(Below(s.get()));
            }
        }
        for (const auto& s : activeGameBoard_) {
            if (s->orangeSquare) {
                MarkBad(Above(Left(s.get())));
                MarkBad(Above(Right(s.get())));
                MarkBad(Below(Left(s.get())));
                MarkBad(Below(Right(s.get())));
            }
        }
    }

    void FindAvailableMoves(SquareMechanicsAuto* t) {
        availableMoves_.clear();
        for (SquareMechanicsAuto* s : {Above(t), Below(t), Left(t), Right(t)}) {
            if (s && (s->blackSquare || s->blueSquare || s->end) && !s->isBad && !s->unavailable) {
                availableMoves_.push_back(s);
            }
        }
    }

    // Decides until the walk ends, as a loop rather than a chain of calls.
    bool MoveAI(Rng& rng) {
        const auto isEnd = [](const SquareMechanicsAuto* s) { return s->end; };
        while (true) {
            if (availableMoves_.empty()) return false;
            if (std::any_of(availableMoves_.begin(), availableMoves_.end(), isEnd)) {
                if (coinVictory_ == numOfCoins_ || numOfCoins_ == 0) return true;
                // ModifyAvailableMoves: the end goes, the others keep their order.
                availableMoves_.erase(
                    std::remove_if(availableMoves_.begin(), availableMoves_.end(), isEnd),
                    availableMoves_.end());
                if (availableMoves_.empty()) return false;
            }
            ContinueMoving(rng);
        }
    }

    void ContinueMoving(Rng& rng) {
        const int count = static_cast<int>(availableMoves_.size());
        if (drawLog) drawLog->push_back(count);
        SquareMechanicsAuto* picked = availableMoves_[rng.Range(0, count)];
        currentSquare_->unavailable = true;
        if (picked->coinSquare) ++coinVictory_;
        currentSquare_ = picked;
        ++steps_;
        FindAvailableMoves(currentSquare_);
    }

    int gameBoardWidth_;
    int gameBoardHeight_;
    int numOfCoins_;
    std::vector<std::unique_ptr<SquareMechanicsAuto>> activeGameBoard_;
    std::vector<std::unique_ptr<Marker>> markers_;
    std::vector<SquareMechanicsAuto*> availableMoves_;
    SquareMechanicsAuto* startingSquare_ = nullptr;
    SquareMechanicsAuto* currentSquare_ = nullptr;
    int coinVictory_ = 0;
    int steps_ = 0;
};

}  // namespace puzzle::fixtures
