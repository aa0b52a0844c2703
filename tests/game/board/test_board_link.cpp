// The squares and the board's tools reach their board through BoardInput: a square finds the
// board it sits on, the tools are handed it, and a link lets go once the board is destroyed.
#include "engine/core/Engine.h"
#include "game/board/BoardInput.h"
#include "game/board/HelpMenuMechanics.h"
#include "game/board/PinchZoom.h"
#include "tests/game/BoardFixture.h"

using namespace engine;
using testboard::BoardTest;

namespace {

class BoardLinks : public BoardTest {};

TEST_F(BoardLinks, SquaresAndToolsReachTheirBoardAndTheLinkEndsWithIt) {
    CreateBoard& b = Play({"S.r.E", "....."});
    BoardInput* input = &b;
    EXPECT_EQ(Sq(0, 1).gameBoard.get(), input) << "a square finds the board above it";
    EXPECT_EQ(Sq(4, 0).gameBoard.get(), input);
    ASSERT_TRUE(b.helpMenu);
    EXPECT_EQ(b.helpMenu->gameboard.get(), input);
    ASSERT_TRUE(b.pinchZoom);
    EXPECT_EQ(b.pinchZoom->gameBoard.get(), input);

    // What the squares read through the link is the board's own state.
    Drag("0,1 1,1 1,0");
    EXPECT_EQ(input->RoadHead(), b.SquareAt(1, 0));
    EXPECT_EQ(input->BoardWidth(), 5);
    b.DisableTouch();
    EXPECT_FALSE(input->TouchEnabled());
    b.EnableTouch();

    BoardLink link(&b);
    ASSERT_TRUE(link);
    Destroy(static_cast<Component*>(&b));
    Run("frames 1");
    EXPECT_FALSE(link) << "the board is gone: the link is empty, not dangling";
    EXPECT_EQ(link.get(), nullptr);
}

}  // namespace
