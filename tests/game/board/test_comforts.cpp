// The road's comforts: the undo button, Backspace and Ctrl+Z taking back the last step as a drag
// back does; arrows and WASD moving the head under the touch rules; Escape back to the start;
// a level won with keys only; Assist marking forbidden squares as the road enters them.
#include "engine/ui/Button.h"
#include "game/common/Comforts.h"
#include "game/menus/KeyboardFocus.h"
#include "puzzle/LevelCode.h"
#include "tests/game/BoardFixture.h"

using namespace engine;
using testboard::BoardTest;

namespace {

class Comforts : public BoardTest {
protected:
    // The flags a player sees on every square, and the road, as one comparable text.
    std::string State() {
        std::string s;
        for (auto& h : Board().activeGameBoard)
            s += h->name() + (h->blueSquare ? "B" : "") + (h->blackSquare ? "b" : "") +
                 (h->activate ? "a" : "") + (h->currentSquare ? "c" : "") + " ";
        for (const auto& r : Road()) s += r + ">";
        return s + " keys " + std::to_string(Board().keysGrabbed);
    }
};

using Names = std::vector<std::string>;

// Start, key and end on the middle row; the red square under (3,1) forbids it, so a clean road
// goes over the top: (0,1) (1,1) (2,1) (2,2) (3,2) (4,2) (4,1).
const std::vector<std::string> kKeyStrip = {
    ".....",
    "S.k.E",
    "...r.",
};

TEST_F(Comforts, EveryUndoTakesBackTheLastStepAsDraggingBackDoes) {
    // Dragging back onto the square before the head is the rule undo must follow.
    Play(kKeyStrip);
    Drag("0,1 1,1 2,1 2,2 2,1");
    const std::string draggedBack = State();

    for (const std::string undo : {"click Undo_Button", "key backspace", "key ctrl+z"}) {
        SCOPED_TRACE(undo);
        Play(kKeyStrip);
        Drag("0,1 1,1 2,1 2,2");
        Run(undo);
        EXPECT_EQ(State(), draggedBack);
    }
}

TEST_F(Comforts, UndoRepeatsBackToTheStartAndDropsTheKeysItTakesBack) {
    CreateBoard& b = Play(kKeyStrip);
    Drag("0,1 1,1 2,1 2,2");
    EXPECT_EQ(b.keysGrabbed, 1);
    Run("key backspace");
    Run("key backspace");
    EXPECT_EQ(Road(), (Names{"0,1", "1,1"}));
    EXPECT_EQ(b.keysGrabbed, 0);
    EXPECT_TRUE(Sq(2, 1).transform().Find("coin")->gameObject()->activeSelf()) << "key shows again";
    Run("key z");  // z without Ctrl is no command
    EXPECT_EQ(Road(), (Names{"0,1", "1,1"}));
    Run("key backspace");
    Run("key backspace");  // at the start: nothing left to take back
    EXPECT_EQ(Road(), (Names{"0,1"}));
    EXPECT_EQ(b.currentPlayerSquare.get(), &Sq(0, 1));
    EXPECT_TRUE(Sq(1, 1).activate && Sq(0, 2).activate) << "the start's neighbours open again";
}

TEST_F(Comforts, UndoAndKeysDoNothingWhileTouchIsLocked) {
    CreateBoard& b = Play(kKeyStrip);
    Drag("0,1 1,1");
    b.DisableTouch();
    Run("click Undo_Button");
    Run("key right");
    Run("key escape");
    EXPECT_EQ(Road(), (Names{"0,1", "1,1"}));
}

TEST_F(Comforts, ArrowsAndWasdMoveTheHeadOnlyWhereAFingerCould) {
    CreateBoard& b = Play(kKeyStrip);
    Run("key right");
    Run("key d");
    EXPECT_EQ(Road(), (Names{"0,1", "1,1", "2,1"}));
    EXPECT_EQ(b.keysGrabbed, 1);
    Run("key w");
    Run("key up");      // off the top edge
    Run("key ctrl+d");  // a command key, not a move
    EXPECT_EQ(Road(), (Names{"0,1", "1,1", "2,1", "2,2"}));
    Run("key down");  // back onto the square before the head: one step back
    EXPECT_EQ(Road(), (Names{"0,1", "1,1", "2,1"}));
    Run("key s");
    Run("key right");  // the red square: not enterable
    EXPECT_EQ(Road(), (Names{"0,1", "1,1", "2,1", "2,0"}));
    Run("key left");
    Run("key w");  // onto an older road square that is not one step back: left alone
    EXPECT_EQ(Road(), (Names{"0,1", "1,1", "2,1", "2,0", "1,0"}));
    Run("key escape");
    EXPECT_EQ(Road(), (Names{"0,1"}));
    EXPECT_EQ(b.keysGrabbed, 0);
    EXPECT_TRUE(Sq(2, 1).blackSquare && Sq(1, 0).blackSquare);
}

TEST_F(Comforts, KeysAloneWinALevelAfterAMistakeJudgedAsAnyOther) {
    CreateBoard& b = Play(kKeyStrip);
    for (const char* k : {"right", "right", "right", "right"}) Run(std::string("key ") + k);
    EXPECT_TRUE(Logged("mistake made removing last from historylist")) << "(3,1) is forbidden";
    EXPECT_EQ(b.failedAttempts, 1);
    Run("key escape");
    for (const char* k : {"right", "right", "up", "right", "right", "down"})
        Run(std::string("key ") + k);
    EXPECT_TRUE(Logged("Excellent, you retrieved the coin!"));
    EXPECT_FALSE(b.touchEnabled);
}

TEST_F(Comforts, AssistMarksAForbiddenSquareAsTheRoadEntersIt) {
    Play(kKeyStrip);
    Drag("0,1 1,1 2,1 3,1");
    Run("step 1");
    EXPECT_FALSE(Sq(3, 1).xShown) << "off by default: no mark before the end square";

    Run("prefs set Assist int 1");
    Play(kKeyStrip);
    Drag("0,1 1,1 2,1");
    EXPECT_FALSE(Sq(2, 1).xShown) << "an allowed square is not marked";
    Drag("2,1 3,1");
    Run("step 1");
    EXPECT_TRUE(Sq(3, 1).xShown);
}

TEST_F(Comforts, SymbolsGoOnEveryRuleSquareOnlyWithTheSetting) {
    const std::vector<std::string> rows = {
        "S.w",
        ".g.",
        "r.E",
    };
    auto symbolOf = [&](int x, int y) -> std::string {
        Transform* t = Sq(x, y).transform().Find("KindSymbol");
        return t ? t->gameObject()->GetComponent<SpriteRenderer>()->sprite.key : "";
    };
    Play(rows);
    Run("frames 2");
    EXPECT_EQ(symbolOf(2, 2) + symbolOf(1, 1) + symbolOf(0, 0), "") << "off by default";

    Run("prefs set KindSymbols int 1");
    Play(rows);
    Run("frames 2");
    EXPECT_EQ(symbolOf(2, 2), "ui/icon/water");
    EXPECT_EQ(symbolOf(1, 1), "ui/icon/green");
    EXPECT_EQ(symbolOf(0, 0), "ui/icon/red");
    EXPECT_EQ(symbolOf(1, 0), "") << "open ground has none";
    EXPECT_EQ(symbolOf(0, 2), "") << "nor the start";
}

TEST_F(Comforts, ALevelCodeBuildsTheBoardItsImageWouldAndAMistypedOneIsRefused) {
    auto squares = [&] {
        std::string s;
        for (auto& h : Board().activeGameBoard)
            s += h->name() + (h->start ? "s" : "") + (h->end ? "e" : "") +
                 (h->redSquare ? "r" : "") + (h->coinSquare ? "k" : "") + (h->isBad ? "x" : "") +
                 (h->blackSquare ? "." : "") + " ";
        return s;
    };
    Play(kKeyStrip);
    const std::string fromImage = squares();

    puzzle::Grid grid = puzzle::Grid::Filled(5, 3, puzzle::Kind::Open);
    grid.At(0, 1) = puzzle::Kind::Start;
    grid.At(2, 1) = puzzle::Kind::Key;
    grid.At(4, 1) = puzzle::Kind::End;
    grid.At(3, 0) = puzzle::Kind::Red;
    const std::string code = puzzle::EncodeLevelCode(grid);
    auto playCode = [&](const std::string& c) {
        Run("level " + c);
        Run("scene Game");
        Run("step 1.5");
    };
    playCode(code);
    EXPECT_EQ(squares(), fromImage) << code;
    Run("key right");
    EXPECT_EQ(Road(), (Names{"0,1", "1,1"})) << "and it plays";

    std::string typo = code;
    typo[4] = typo[4] == 'o' ? 'w' : 'o';
    playCode(typo);
    EXPECT_TRUE(Logged("Level " + typo +
                       " refused: the level code does not check out (a "
                       "character is mistyped or missing): copy it again from where it was "
                       "shared"));
    EXPECT_TRUE(Board().activeGameBoard.empty());
}

TEST_F(Comforts, ACampaignLevelIsWonAndLeftWithTheKeyboardAlone) {
    // Block 2, level 2: up from the start, right along the row above the red houses, and down
    // the right-hand column to the end.
    Run("select 0 2 2");
    Run("scene Game");
    Run("step 1.5");
    for (const char* k : {"up", "d", "w", "up", "right", "d", "right", "down", "s"})
        Run(std::string("key ") + k);
    ASSERT_TRUE(Logged("Excellent, you made it to the end!"));
    Run("step 9");
    auto* focus = FindObjectOfType<KeyboardFocus>();
    ASSERT_NE(focus, nullptr);
    Button* next = Board().nextButton.get();
    ASSERT_TRUE(next && next->IsInteractable());
    for (int i = 0; i < 10 && focus->focused() != next; ++i) Run("key tab");
    ASSERT_EQ(focus->focused(), next) << "Tab reaches Next";
    Run("key return");
    Run("frames 3");
    EXPECT_EQ(LevelManager::levelManager->level, 3) << "Return pressed Next";
}

}  // namespace
