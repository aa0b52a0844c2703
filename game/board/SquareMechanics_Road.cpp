// The road tile a square shows: head tiles toward where the road came from, through and turn
// tiles once it moves on, bridges over water and blank ground, start and end tiles, the end fade.
#include "engine/core/Time.h"
#include "game/board/SquareMechanics.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

// Chooses and shows the picture of the road on one square. When the road enters, the square takes
// a head tile by the side its previous square lies on, and then has that previous square replace
// its own head with a tile joining its two sides. For this the previous square must already be
// set. Sides are found by asking the board for the four neighbours, and the chosen sprite goes
// through one method that also sets the drawing order. Hiding switches the renderer off and keeps
// its sprite, and the end tile can fade out over several frames before it is hidden.
SquareMechanics::Side SquareMechanics::SideOf(const SquareMechanics* other) const {
    if (!other || !gameBoard) return Side::None;
    auto* self = const_cast<SquareMechanics*>(this);
    if (other == gameBoard->GetAbove(self)) return Side::Above;
    if (other == gameBoard->GetLeft(self)) return Side::Left;
    if (other == gameBoard->GetRight(self)) return Side::Right;
    if (other == gameBoard->GetBelow(self)) return Side::Below;
    return Side::None;
}

void SquareMechanics::ShowRoadSprite(const Sprite& sprite) {
    roadSprite = sprite;
    // The sprite is remembered even when there is no renderer to show it.
    if (road) {
        road->sprite = roadSprite;
        road->sortingOrder = -gamePositionY - 3;
    }
}

void SquareMechanics::DisplayRoad() {
    const ThemeManager* tm = ThemeManager::TM;
    if (!tm) return;
    // Water and blank ground have no surface for a plain road, so both use the bridge set.
    const bool bridge = orangeSquare || blankSquare;
    // The tile is named by the side the road comes from: with the previous square on the left, the
    // left-middle tile is shown.
    switch (SideOf(previousSquare.get())) {
        case Side::Above:
            roadSprite = bridge ? tm->GetTopMiddleBridgeSprite() : tm->GetTopMiddleSprite();
            break;
        case Side::Left:
            roadSprite = bridge ? tm->GetLeftMiddleBridgeSprite() : tm->GetLeftMiddleSprite();
            break;
        case Side::Right:
            roadSprite = bridge ? tm->GetRightMiddleBridgeSprite() : tm->GetRightMiddleSprite();
            break;
        case Side::Below:
            roadSprite = bridge ? tm->GetBottomMiddleBridgeSprite() : tm->GetBottomMiddleSprite();
            break;
        // With no usable previous square the tile stays as it was and is merely shown again.
        case Side::None:
            break;
    }
    ShowRoadSprite(roadSprite);
}

void SquareMechanics::UpdatePreviousDisplayRoad() {
    // Passes this square as the next one, so the previous square can work out the side on which
    // the road leaves it.
    if (previousSquare) previousSquare->UpdateDisplayRoad(this);
}

// The start has no incoming side, so its tile depends on the leaving side alone. If next is none
// of the four neighbours, the present tile stays.
void SquareMechanics::UpdateStartRoadTile(SquareMechanics* next) {
    const ThemeManager* tm = ThemeManager::TM;
    if (!tm || !gameBoard) return;
    if (next == gameBoard->GetAbove(this)) return ShowRoadSprite(tm->GetStartTopMiddleSprite());
    if (next == gameBoard->GetBelow(this)) return ShowRoadSprite(tm->GetStartBottomMiddleSprite());
    if (next == gameBoard->GetLeft(this)) return ShowRoadSprite(tm->GetStartLeftMiddleSprite());
    if (next == gameBoard->GetRight(this)) return ShowRoadSprite(tm->GetStartRightMiddleSprite());
}

void SquareMechanics::UpdateDisplayRoad(SquareMechanics* next) {
    // This must come first: a start square without a previous square would be stopped by the side
    // check below.
    if (start) return UpdateStartRoadTile(next);
    const ThemeManager* tm = ThemeManager::TM;
    if (!tm) return;
    const bool b = orangeSquare || blankSquare;
    const Side from = SideOf(previousSquare.get());
    const Side to = SideOf(next);
    // A joining tile needs two different sides. If next is the previous square, from equals to and
    // the tile is left alone.
    if (from == Side::None || to == Side::None || from == to) return;
    Sprite s;
    // With None and from ruled out, three sides remain for to; each case tests two and leaves the
    // third to the last branch. From Left to Below is neither Above nor Right, so it gives the
    // left-bottom tile, or its bridge form when b is set.
    switch (from) {
        case Side::Above:
            s = to == Side::Left ? (b ? tm->GetTopLeftBridgeSprite() : tm->GetTopLeftSprite())
                : to == Side::Right
                    ? (b ? tm->GetTopRightBridgeSprite() : tm->GetTopRightSprite())
                    : (b ? tm->GetTopBottomBridgeSprite() : tm->GetTopBottomSprite());
            break;
        case Side::Left:
            s = to == Side::Above ? (b ? tm->GetLeftTopBridgeSprite() : tm->GetLeftTopSprite())
                : to == Side::Right
                    ? (b ? tm->GetLeftRightBridgeSprite() : tm->GetLeftRightSprite())
                    : (b ? tm->GetLeftBottomBridgeSprite() : tm->GetLeftBottomSprite());
            break;
        case Side::Right:
            s = to == Side::Above ? (b ? tm->GetRightTopBridgeSprite() : tm->GetRightTopSprite())
                : to == Side::Left
                    ? (b ? tm->GetRightLeftBridgeSprite() : tm->GetRightLeftSprite())
                    : (b ? tm->GetRightBottomBridgeSprite() : tm->GetRightBottomSprite());
            break;
        case Side::Below:
            s = to == Side::Above ? (b ? tm->GetBottomTopBridgeSprite() : tm->GetBottomTopSprite())
                : to == Side::Left
                    ? (b ? tm->GetBottomLeftBridgeSprite() : tm->GetBottomLeftSprite())
                    : (b ? tm->GetBottomRightBridgeSprite() : tm->GetBottomRightSprite());
            break;
        case Side::None:
            return;
    }
    ShowRoadSprite(s);
}

void SquareMechanics::DeleteEndRoadDisplay() {
    HideRoadDisplay();
}

// Puts the head tile back on a square whose road display may have been hidden. It takes the plain
// tiles whatever the ground, and does nothing at all without a theme manager or board.
void SquareMechanics::DisplayCorrectTile() {
    const ThemeManager* tm = ThemeManager::TM;
    if (!tm || !gameBoard) return;
    SquareMechanics* prev = previousSquare.get();
    // Done before the side tests, because each of them returns; the road is visible again even if
    // no side matches.
    UnHideRoadDisplay();
    if (prev == gameBoard->GetAbove(this)) return ShowRoadSprite(tm->GetTopMiddleSprite());
    if (prev == gameBoard->GetBelow(this)) return ShowRoadSprite(tm->GetBottomMiddleSprite());
    if (prev == gameBoard->GetLeft(this)) return ShowRoadSprite(tm->GetLeftMiddleSprite());
    if (prev == gameBoard->GetRight(this)) return ShowRoadSprite(tm->GetRightMiddleSprite());
}

void SquareMechanics::FadeEndRoadDisplay() {
    // A second mistake inside the fade of the first: start over from the tile's resting colour
    // (road tiles rest opaque), or the half-faded colour would become the one kept.
    if (IsRoutineRunning("FadeOutAndHide")) {
        StopCoroutine("FadeOutAndHide");
        if (road) road->color.a = 1;
    }
    // Started under a name so that the check above can find and stop it on the next call.
    StartCoroutine("FadeOutAndHide", FadeOutAndHide(endTileFadeSeconds));
}

Routine SquareMechanics::FadeOutAndHide(float duration) {
    if (!road) co_return;
    // Taken before the first change, as this is the colour the renderer gets back when the fade
    // ends or is broken off.
    const Color c = road->color;
    const Color target{c.r, c.g, c.b, 0};
    // The end tile belongs to a road that is in the end square: if the player is back in it
    // before the fade is over, the tile stays, at its own colour.
    auto backInTheEnd = [this] { return gameBoard && gameBoard->RoadHead() == this; };
    float t = 0;
    // With a duration of 2 and frames of 0.5 seconds the blend runs 0, 0.25, 0.5, 0.75 and then
    // leaves the loop. A duration of 0 skips the loop, so nothing is divided by zero and the tile
    // is hidden at once.
    while (t < duration) {
        road->color = Color::Lerp(c, target, t / duration);
        co_await NextFrame{};
        // The renderer may have gone while the routine waited for the frame.
        if (!road) co_return;
        if (backInTheEnd()) {
            road->color = c;
            co_return;
        }
        t += Time::deltaTime();
    }
    road->color = target;
    road->SetEnabled(false);
    // The colour returns only after the renderer is off, so the full tile does not flash, and a
    // later UnHideRoadDisplay shows it opaque again.
    road->color = c;
}

void SquareMechanics::HideRoadDisplay() {
    if (road) road->SetEnabled(false);
}

void SquareMechanics::UnHideRoadDisplay() {
    if (road) road->SetEnabled(true);
}
