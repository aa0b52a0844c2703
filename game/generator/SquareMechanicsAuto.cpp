// The generator square's flags, looks and editing cycle.
#include "game/generator/SquareMechanicsAuto.h"

#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
// Holds a board square's kind flags, tint, markers and place in the editing cycle. Start works out
// the place from flags set beforehand; after that a secondary press goes through Update to
// ChangeToNextKind, which picks a step by changeSquaresIndex, and the step writes the new index.
// The steps are incremental and count on the flags and markers the previous kind left, so they
// belong in cycle order. SetKind instead clears the flags first, so the flags it leaves do not
// depend on the earlier kind.
constexpr int kSecondaryButton = 1;
}  // namespace

void SquareMechanicsAuto::Start() {
    if (start) changeSquaresIndex = kStart;
    if (blackSquare && !coinSquare && !orangeSquare) changeSquaresIndex = kOpen;
    if (greenSquare) changeSquaresIndex = kGreen;
    if (redSquare) changeSquaresIndex = kRed;
    if (end) changeSquaresIndex = kEnd;
    if (blackSquare && coinSquare) changeSquaresIndex = kKey;
    if (blackSquare && orangeSquare) changeSquaresIndex = kWater;
    // A start or end square carries blueSquare too. Without the two exclusions this last test
    // would turn a start square's 0 into kRoad, 2.
    if (blueSquare && !start && !end) changeSquaresIndex = kRoad;
}

void SquareMechanicsAuto::Update() {
    if (!Input::GetMouseButtonDown(kSecondaryButton)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const Vector2 screen = Input::mousePosition();
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    Collider2D* hit = Physics2D::OverlapPoint({world.x, world.y});
    // Squares with this component each test the same press, so the name decides which one reacts;
    // it has to be unique on the board for a single square to change.
    if (hit && hit->gameObject()->name == gameObject()->name) ChangeToNextKind();
}

// changeSquaresIndex names the kind being left. kGreen, 7, has no case of its own: it takes the
// default and wraps round to kStart, 0.
void SquareMechanicsAuto::ChangeToNextKind() {
    switch (changeSquaresIndex) {
        case kStart:
            ChangeToOpen();
            break;
        case kOpen:
            ChangeToRoad();
            break;
        case kRoad:
            ChangeToRed();
            break;
        case kRed:
            ChangeToEnd();
            break;
        case kEnd:
            ChangeToKey();
            break;
        case kKey:
            ChangeToWater();
            break;
        case kWater:
            ChangeToGreen();
            break;
        default:
            ChangeToStart();
            break;
    }
}

// A start square is blue as well, so both flags have to go before it counts as open.
void SquareMechanicsAuto::ChangeToOpen() {
    start = false;
    Show(startMid, false);
    blueSquare = false;
    blackSquare = true;
    SetTint(kOpenTint);
    changeSquaresIndex = kOpen;
}

void SquareMechanicsAuto::ChangeToRoad() {
    blueSquare = true;
    blackSquare = false;
    SetTint(kRoadTint);
    changeSquaresIndex = kRoad;
}

// Clears blueSquare alone, since the road step leaves no other kind flag to remove. Called on an
// open square it would leave blackSquare set beside redSquare.
void SquareMechanicsAuto::ChangeToRed() {
    blueSquare = false;
    redSquare = true;
    SetTint(kRedTint);
    changeSquaresIndex = kRed;
}

void SquareMechanicsAuto::ChangeToEnd() {
    redSquare = false;
    blueSquare = true;
    end = true;
    SetTint(kRoadTint);
    Show(endMid, true);
    changeSquaresIndex = kEnd;
}

void SquareMechanicsAuto::ChangeToKey() {
    blueSquare = false;
    end = false;
    Show(endMid, false);
    blackSquare = true;
    coinSquare = true;
    SetTint(kOpenTint);
    Show(coinMid, true);
    changeSquaresIndex = kKey;
}

// blackSquare and the open tint stay from the key step: water is black plus orange, the pair Start
// reads as kWater.
void SquareMechanicsAuto::ChangeToWater() {
    coinSquare = false;
    Show(coinMid, false);
    orangeSquare = true;
    Show(orangeMid, true);
    changeSquaresIndex = kWater;
}

void SquareMechanicsAuto::ChangeToGreen() {
    blackSquare = false;
    orangeSquare = false;
    Show(orangeMid, false);
    greenSquare = true;
    SetTint(kGreenTint);
    changeSquaresIndex = kGreen;
}

void SquareMechanicsAuto::ChangeToStart() {
    greenSquare = false;
    blueSquare = true;
    start = true;
    Show(startMid, true);
    SetTint(kRoadTint);
    changeSquaresIndex = kStart;
}

void SquareMechanicsAuto::SetKind(Kind kind) {
    start = end = blueSquare = blackSquare = greenSquare = redSquare = orangeSquare = coinSquare =
        false;
    Show(orangeMid, kind == Kind::Water);
    switch (kind) {
        case Kind::Road:
            blueSquare = true;
            SetTint(kRoadTint);
            break;
        case Kind::Open:
            blackSquare = true;
            SetTint(kOpenTint);
            break;
        case Kind::Red:
            redSquare = true;
            SetTint(kRedTint);
            break;
        case Kind::Green:
            greenSquare = true;
            SetTint(kGreenTint);
            break;
        case Kind::Water:
            blackSquare = orangeSquare = true;
            SetTint(kOpenTint);
            break;
    }
}

void SquareMechanicsAuto::SetTint(Color tint) {
    // With an empty handle the flags still change and only the picture stays as it was.
    if (SpriteRenderer* renderer = picture.get()) renderer->color = tint;
}

void SquareMechanicsAuto::Show(Handle<GameObject>& marker, bool visible) {
    if (GameObject* o = marker.get()) o->SetActive(visible);
}
