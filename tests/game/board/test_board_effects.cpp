// What a mistake and a hint leave on the board: fading crosses that go, a shake around where the
// view rests, and crosses drawn above the road they mark.
#include <cmath>

#include "engine/render/Camera.h"
#include "game/board/PinchZoom.h"
#include "tests/game/BoardFixture.h"

using namespace engine;
using testboard::BoardTest;

namespace {

class BoardEffects : public BoardTest {
protected:
    std::vector<GameObject*> FadingCrosses() {
        std::vector<GameObject*> found;
        Engine::Get().VisitAllObjects([&](GameObject& o) {
            if (o.name == "HintXFade(Clone)") found.push_back(&o);
        });
        return found;
    }
    // A second mistake on the same road: cut back to (2,0) and enter the end again.
    void MistakeAgain() {
        Tap(3, 0);
        Drag("2,0 3,0 4,0");
    }
};

// The red square (2,1) forbids (2,0), which every road to the end crosses.
const std::vector<std::string> kRoadOverAForbiddenSquare = {"..r..", "S...E"};

TEST_F(BoardEffects, FadingCrossesFadeAwayAndAnotherMistakeDoesNotPileThemUp) {
    CreateBoard& b = Play(kRoadOverAForbiddenSquare, 0, 1, 3);
    Drag("0,0 1,0 2,0 3,0 4,0");
    ASSERT_EQ(b.failedAttempts, 1);
    Run("step 1.05");
    std::vector<GameObject*> crosses = FadingCrosses();
    ASSERT_EQ(crosses.size(), 1u) << "one forbidden square, one fading cross";
    const float shown = crosses[0]->GetComponent<SpriteRenderer>()->color.a;
    EXPECT_GT(shown, 0.5f) << "the cross is plain to see when it comes";

    // A second mistake while the first cross still shows: never two crosses on the square.
    MistakeAgain();
    ASSERT_EQ(b.failedAttempts, 2);
    bool faded = false;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Run("frames 1");
        crosses = FadingCrosses();
        ASSERT_LE(crosses.size(), 1u) << "frame " << frame;
        if (!crosses.empty())
            faded = faded || crosses[0]->GetComponent<SpriteRenderer>()->color.a < shown / 2;
    }
    EXPECT_TRUE(faded) << "the cross thins out before it goes";
    EXPECT_TRUE(FadingCrosses().empty()) << "six seconds on, the crosses are gone";
}

TEST_F(BoardEffects, TheMistakeShakeStaysAroundWhereAZoomedAndPannedViewRests) {
    // Nine wide, so the board zooms; the red square (7,1) forbids (7,0) next to the end.
    CreateBoard& b = Play({".......r.", "S.......E"});
    ASSERT_TRUE(b.pinchZoom->zoomEnabled);
    Drag("0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0");
    // Zoom in around the road's end, then pan the view to the right.
    Run("pinch 6.5,0.5 7.5,0.5 5.5,0.5 8.5,0.5 20");
    Run("pinch 6,0.5 7,0.5 5,0.5 6,0.5 20");
    Run("frames 90");
    Camera* camera = Camera::main();
    const Vector3 rest = camera->transform().localPosition;
    ASSERT_GT(std::abs(rest.x), 0.5f) << "the view is panned away from the board's centre";

    Drag("7,0 8,0");
    ASSERT_EQ(b.failedAttempts, 1);
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        const Vector3 at = camera->transform().localPosition;
        EXPECT_LE(std::abs(at.x - rest.x), 0.05f + 1e-4f) << "frame " << frame;
        EXPECT_LE(std::abs(at.y - rest.y), 0.05f + 1e-4f) << "frame " << frame;
        EXPECT_EQ(at.z, rest.z);
        moved = moved || at != rest;
        Run("frames 1");
    }
    EXPECT_TRUE(moved) << "the view did shake";
    EXPECT_EQ(camera->transform().localPosition, rest) << "and came back to where it rested";
}

TEST_F(BoardEffects, HintCrossesDrawAboveTheRoadOnTheirSquare) {
    // The road runs over the forbidden square (2,0); both kinds of cross must cover its tile.
    CreateBoard& b = Play(kRoadOverAForbiddenSquare, 0, 1, 3);
    Drag("0,0 1,0 2,0 3,0");
    b.ShowXsOnGameBoard(true);
    b.HintShowSomeXs();
    Run("step 1.05");
    SquareMechanics& square = Sq(2, 0);
    ASSERT_TRUE(square.blueSquare && square.isBad);
    const SpriteRenderer& road = *square.road;
    ASSERT_TRUE(road.enabled() && road.sprite.valid()) << "the road tile shows";
    auto drawnAbove = [&](const SpriteRenderer& r) {
        const int layer = SortingLayer::ValueOf(r.sortingLayerName);
        const int roadLayer = SortingLayer::ValueOf(road.sortingLayerName);
        return layer > roadLayer || (layer == roadLayer && r.sortingOrder > road.sortingOrder);
    };
    int crosses = 0;
    square.gameObject()->VisitTree(
        [&](const GameObject& o) {
            if (o.name != "HintX(Clone)" && o.name != "HintXFade(Clone)") return true;
            for (const SpriteRenderer* r : o.GetComponents<SpriteRenderer>()) {
                ++crosses;
                EXPECT_TRUE(drawnAbove(*r))
                    << o.name << " on layer " << r->sortingLayerName << " order " << r->sortingOrder
                    << "; the road on " << road.sortingLayerName << " " << road.sortingOrder;
            }
            return true;
        },
        true);
    EXPECT_EQ(crosses, 2) << "a lasting and a fading cross";
}

}  // namespace
