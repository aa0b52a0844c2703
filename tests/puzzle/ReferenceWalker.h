// The automatic player written plainly, the way its rules read: a record of flags per square,
// forbidden squares marked afresh before every walk, the list of moves rebuilt at every step.
// Tests hold the fast walker to it; the benchmark measures against it.
#pragma once

#include <algorithm>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Rng.h"

namespace puzzle::fixtures {

class ReferenceWalker {
public:
    // requiredKeys: the keys a walk must hold before the end counts (0: none needed).
    ReferenceWalker(const Grid& grid, int requiredKeys)
        : width_(grid.width), height_(grid.height), numOfCoins_(requiredKeys) {
        for (int i = 0; i < grid.Size(); ++i) {
            Square s;
            s.x = grid.X(i);
            s.y = grid.Y(i);
            s.index = i;
            const Kind kind = grid.cells[i];
            s.start = kind == Kind::Start;
            s.end = kind == Kind::End;
            s.blueSquare = s.start || s.end || kind == Kind::Road || kind == Kind::WaterRoad;
            s.orangeSquare = kind == Kind::Water || kind == Kind::WaterRoad;
            s.greenSquare = kind == Kind::Green;
            s.redSquare = kind == Kind::Red;
            s.coinSquare = kind == Kind::Key;
            s.blackSquare = !s.blueSquare && !s.greenSquare && !s.redSquare;
            board_.push_back(s);
        }
    }

    // Every bound passed to the generator is appended here when set.
    std::vector<int>* drawLog = nullptr;

    bool Walk(Rng& rng) {
        for (Square& s : board_) {
            s.unavailable = false;
            s.isBad = false;
        }
        coinVictory_ = 0;
        steps_ = 0;
        SetIsBadOnSquares();
        Square* start = nullptr;
        for (Square& s : board_) {
            if (s.start) start = &s;
        }
        current_ = start;
        FindAvailableMoves(current_);
        while (true) {
            if (availableMoves_.empty()) return false;
            const auto isEnd = [](const Square* s) { return s->end; };
            if (std::any_of(availableMoves_.begin(), availableMoves_.end(), isEnd)) {
                if (coinVictory_ == numOfCoins_ || numOfCoins_ == 0) return true;
                availableMoves_.erase(
                    std::remove_if(availableMoves_.begin(), availableMoves_.end(), isEnd),
                    availableMoves_.end());
                if (availableMoves_.empty()) return false;
            }
            const int count = static_cast<int>(availableMoves_.size());
            if (drawLog) drawLog->push_back(count);
            Square* picked = availableMoves_[rng.Range(0, count)];
            current_->unavailable = true;
            if (picked->coinSquare) ++coinVictory_;
            current_ = picked;
            ++steps_;
            FindAvailableMoves(current_);
        }
    }

    int LastSteps() const { return steps_; }

private:
    struct Square {
        int x = 0, y = 0, index = 0;
        bool start = false, end = false, blueSquare = false, blackSquare = false;
        bool greenSquare = false, redSquare = false, orangeSquare = false, coinSquare = false;
        bool isBad = false, unavailable = false;
    };

    Square* Above(Square* s) { return s && s->y + 1 < height_ ? &board_[s->index + 1] : nullptr; }
    Square* Below(Square* s) { return s && s->y >= 1 ? &board_[s->index - 1] : nullptr; }
    Square* Left(Square* s) { return s->x >= 1 ? &board_[s->index - height_] : nullptr; }
    Square* Right(Square* s) { return s->x + 1 < width_ ? &board_[s->index + height_] : nullptr; }

    static void MarkBad(Square* s) {
        if (s && (s->blackSquare || (s->blueSquare && !s->start && !s->end))) s->isBad = true;
    }

    void SetIsBadOnSquares() {
        for (Square& s : board_) {
            if (s.greenSquare) {
                MarkBad(Left(&s));
                MarkBad(Right(&s));
            }
        }
        for (Square& s : board_) {
            if (s.redSquare) {
                MarkBad(Above(&s));
                MarkBad(Below(&s));
            }
        }
        for (Square& s : board_) {
            if (s.orangeSquare) {
                MarkBad(Above(Left(&s)));
                MarkBad(Above(Right(&s)));
                MarkBad(Below(Left(&s)));
                MarkBad(Below(Right(&s)));
            }
        }
    }

    void FindAvailableMoves(Square* t) {
        availableMoves_.clear();
        for (Square* s : {Above(t), Below(t), Left(t), Right(t)}) {
            if (s && (s->blackSquare || s->blueSquare || s->end) && !s->isBad && !s->unavailable) {
                availableMoves_.push_back(s);
            }
        }
    }

    int width_, height_;
    int numOfCoins_;
    std::vector<Square> board_;
    std::vector<Square*> availableMoves_;
    Square* current_ = nullptr;
    int coinVictory_ = 0;
    int steps_ = 0;
};

}  // namespace puzzle::fixtures
