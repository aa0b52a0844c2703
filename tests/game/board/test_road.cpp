// Drawing the road with touches: growing it, cutting it back, stepping back, tapping the head,
// fast drags, keys on and off the road, and the end effect.
#include "tests/game/BoardFixture.h"

#include "engine/input/Physics2D.h"

using namespace engine;
using testboard::BoardTest;

namespace {

// Draws roads on small boards with the same touches a player makes and checks the squares after
// each stage. The road is an ordered list that starts at S, and its last square is the head.
// Moving onto an open neighbour of the head adds it, moving onto the square just before the head
// takes one step back, and a tap on an earlier square cuts off what follows. Keys, touchable
// squares and the end effect must follow every such change.
class RoadDrawing : public BoardTest {};

using Names = std::vector<std::string>;

const std::vector<std::string> kStrip = {
    ".....",
    "S...E",
};

TEST_F(RoadDrawing, DragGrowsTheRoadOneNeighbourAtATime) {
    CreateBoard& b = Play(kStrip);
    Drag("0,0 1,0 2,0 3,0");
    EXPECT_EQ(Road(), (Names{"0,0", "1,0", "2,0", "3,0"}));
    EXPECT_EQ(b.currentPlayerSquare.get(), &Sq(3, 0));
    EXPECT_TRUE(Sq(2, 0).blueSquare);
    EXPECT_FALSE(Sq(2, 0).blackSquare);
    // Only the head's open neighbours (and road squares) accept touches.
    EXPECT_TRUE(Sq(3, 1).activate);
    EXPECT_FALSE(Sq(1, 1).activate) << "next to an older road square, two steps from the head";
    EXPECT_TRUE(Sq(4, 0).activate) << "the end next to the head";
    EXPECT_TRUE(Sq(1, 0).activate) << "road squares stay touchable";
}

TEST_F(RoadDrawing, FastDragThatSkipsASquareDoesNotAddIt) {
    Play(kStrip);
    // (2,0) is two steps from the head at (0,0) and is refused; the head has not moved, so (3,0)
    // is refused as well.
    Drag("0,0 2,0 3,0");
    EXPECT_EQ(Road(), (Names{"0,0"}));
}

TEST_F(RoadDrawing, CutBackToAnEarlierSquareReopensTheRestAndDropsItsKey) {
    CreateBoard& b = Play({
        ".....",
        "S.k.E",
    });
    Drag("0,0 1,0 2,0 3,0");
    EXPECT_EQ(b.keysGrabbed, 1);
    EXPECT_FALSE(Sq(2, 0).transform().Find("coin")->gameObject()->activeSelf());
    Tap(1, 0);
    EXPECT_EQ(Road(), (Names{"0,0", "1,0"}));
    EXPECT_EQ(b.keysGrabbed, 0);
    EXPECT_TRUE(Sq(2, 0).transform().Find("coin")->gameObject()->activeSelf()) << "key shows again";
    EXPECT_TRUE(Sq(3, 0).blackSquare);
    EXPECT_TRUE(Sq(2, 0).blackSquare);
    EXPECT_EQ(b.currentPlayerSquare.get(), &Sq(1, 0));
    EXPECT_TRUE(Sq(2, 0).activate);
    EXPECT_TRUE(Sq(1, 1).activate);
    // The head is now (1,0), so (2,0) and (1,1) are neighbours while (3,0) is two steps away.
    EXPECT_FALSE(Sq(3, 0).activate);
    EXPECT_FALSE(Sq(3, 0).GetComponent<BoxCollider2D>()->size.x > 0.95f) << "open again: 0.9 box";
    // Squares were turned back from the end of the road: C before B.
    std::vector<std::string> history;
    for (const auto& e : Debug::Captured())
        if (e.text.rfind("History List: ", 0) == 0) history.push_back(e.text);
    ASSERT_FALSE(history.empty());
    // The log holds one such line for each stage, so only the last tells the final road; every
    // name in it is followed by two spaces.
    EXPECT_EQ(history.back(), "History List: 0,0  1,0  ");
}

TEST_F(RoadDrawing, MovingBackOntoTheSquareBeforeTheHeadTakesOneStepBack) {
    Play(kStrip);
    // Going back to (2,0) drops (3,0) and makes (2,0) the head; going on to (1,0) then drops (2,0)
    // in the same way.
    Drag("0,0 1,0 2,0 3,0 2,0 1,0");
    EXPECT_EQ(Road(), (Names{"0,0", "1,0"}));
}

TEST_F(RoadDrawing, MovingOntoAnOlderRoadSquareDoesNothing) {
    Play({
        "...",
        "...",
        "S.E",
    });
    // Around a corner and onto the start square, which is not the one just before the head.
    Drag("0,0 0,1 1,1 1,0 0,0");
    // The start touches the head at (1,0), but the square before the head is (1,1), so the move
    // neither closes a loop nor cuts the road.
    EXPECT_EQ(Road(), (Names{"0,0", "0,1", "1,1", "1,0"}));
}

TEST_F(RoadDrawing, TapOnTheHeadRemovesItButNotTheStart) {
    CreateBoard& b = Play(kStrip);
    Drag("0,0 1,0");
    Tap(1, 0);
    EXPECT_EQ(Road(), (Names{"0,0"}));
    EXPECT_EQ(b.currentPlayerSquare.get(), &Sq(0, 0));
    // The start is now the head too, and a tap on the head would normally remove it.
    Tap(0, 0);
    EXPECT_EQ(Road(), (Names{"0,0"})) << "the start alone stays";
}

TEST_F(RoadDrawing, EndEffectFollowsTheKeysOnTheRoad) {
    CreateBoard& b = Play({
        "......",
        "Sk.k.E",
    });
    // The keys are at (1,0) and (3,0), so at (2,0) the road holds one of two.
    Drag("0,0 1,0 2,0");
    EXPECT_FALSE(Sq(5, 0).endEffectOn);
    EXPECT_TRUE(b.endSignEmptyCompleted);
    EXPECT_TRUE(Sq(3, 0).keyEffectOn) << "the key still to take glows";
    EXPECT_FALSE(Sq(1, 0).keyEffectOn);
    Drag("2,0 3,0");
    EXPECT_TRUE(Sq(5, 0).endEffectOn);
    EXPECT_TRUE(b.endSignCompleted);
    EXPECT_EQ(CountLogged("Change end square"), 1);
    Drag("3,0 4,0");
    EXPECT_EQ(CountLogged("Change end square"), 1) << "not repeated while complete";
    // This cuts off (3,0) together with its key, which leaves one of two again, so the end has to
    // go back to its empty post.
    Tap(2, 0);
    EXPECT_FALSE(Sq(5, 0).endEffectOn);
    EXPECT_FALSE(b.endSignCompleted);
    auto* post = Sq(5, 0).endGraphic->GetComponent<SpriteRenderer>();
    EXPECT_NE(post->sprite.key.find("end_sign_empty"), std::string::npos);
}

TEST_F(RoadDrawing, WithoutKeysTheEndGlowsOnceTheRoadLeavesTheStart) {
    Play(kStrip);
    // With no keys on the board nothing is left to collect even now, so the effect must also wait
    // for the first step.
    EXPECT_FALSE(Sq(4, 0).endEffectOn);
    Drag("0,0 1,0");
    EXPECT_TRUE(Sq(4, 0).endEffectOn);
}

TEST_F(RoadDrawing, RoadTilesFollowTheRoadWithBridgesOverWater) {
    Play({
        "......",
        "S.w..E",
    });
    Drag("0,0 1,0 2,0 3,0");
    auto key = [&](int x, int y) { return Sq(x, y).roadSprite.key; };
    // The water is at (2,0), so of these straight pieces only that one becomes a bridge.
    EXPECT_NE(key(2, 0).find("bridge/horizontal"), std::string::npos) << key(2, 0);
    EXPECT_NE(key(1, 0).find("road/horizontal"), std::string::npos) << key(1, 0);
    EXPECT_NE(key(3, 0).find("road/left_middle"), std::string::npos) << "the head ends mid-square";
    EXPECT_NE(key(0, 0).find("road/start_right"), std::string::npos) << key(0, 0);
    EXPECT_EQ(Sq(3, 0).road->sortingOrder, -3);
}

}  // namespace
