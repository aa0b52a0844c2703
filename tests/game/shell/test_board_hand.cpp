// The board's pointing hand, offered after every second mistake until two hints were used.
#include <gtest/gtest.h>

#include "engine/ui/UIImage.h"
#include "game/common/HandBobble3.h"
#include "game/scenes/ShellInterface.h"
#include "tests/game/BoardFixture.h"

using namespace engine;

namespace {

// Puts a helping hand with a chosen number of used hints on a board, then makes two mistakes and
// watches whether the hand comes up.
class BoardHand : public testboard::BoardTest {
protected:
    // Gives the board a helping hand whose hint button has given `hints` hints.
    HandBobble3& AddHand(CreateBoard& board, int hints) {
        // The scene must already have its canvas, so a board has to be opened first.
        GameObject* canvas = FindGameObject("Canvas");
        EXPECT_NE(canvas, nullptr);
        // The count is captured by value because the hand keeps asking for it after this method
        // has returned.
        HandBobble3* hand =
            shell_interface::BuildHelpingHand(*canvas, {380, -760}, [hints] { return hints; });
        board.helpingHand = hand->gameObject();
        Run("step 0.1");
        return *hand;
    }
    // Both drags reach the end square on a road the level refuses. The tap between them takes the
    // road back, so that the second drag can arrive again.
    void TwoMistakes() {
        Drag("0,0 1,0 2,0 3,0 4,0");
        Tap(3, 0);
        Drag("2,0 3,0 4,0");
    }
};

TEST_F(BoardHand, HandIsOfferedAfterTwoMistakesWhileFewerThanTwoHintsWereUsed) {
    for (int hints : {0, 1}) {
        CreateBoard& board = Play({"..r..", "S...E"});
        HandBobble3& hand = AddHand(board, hints);
        TwoMistakes();
        EXPECT_EQ(board.failedAttempts, 2);
        EXPECT_TRUE(hand.on) << hints;
        Run("step 0.6");
        EXPECT_EQ(hand.GetComponent<UIImage>()->color.a, 1);
    }
}

TEST_F(BoardHand, HandIsNotShownOnceTheHintButtonWasUsedTwice) {
    CreateBoard& board = Play({"..r..", "S...E"});
    HandBobble3& hand = AddHand(board, 2);
    // Noted before the mistakes, so any movement of the unseen hand would show.
    const Vector3 rest = hand.transform().localPosition;
    TwoMistakes();
    EXPECT_EQ(board.failedAttempts, 2);
    EXPECT_FALSE(hand.on);
    Run("step 1");
    EXPECT_EQ(hand.GetComponent<UIImage>()->color.a, 0);
    EXPECT_EQ(hand.transform().localPosition, rest);
}

}  // namespace
