// Hit-testing touch 0 against the squares' touch boxes and delivering the events in order.
#include "game/board/RayCastForSquares.h"

#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/board/SquareMechanics.h"

using namespace engine;

// Casts touch 0 onto the square layer each frame and turns its phases into calls on
// SquareMechanics. The square last hit is remembered, so a finger moving within one square sends
// nothing more. Road events go only to squares with activate set, while the press and release
// movement also reaches inactive ones, paired through their down flag.
SquareMechanics* RayCastForSquares::HitTest(Vector2 screenPoint) const {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    RaycastHit2D hit =
        Physics2D::RaycastFromScreen(*cam, screenPoint, 1 << LayerMask::NameToLayer("Square"));
    if (!hit || !hit.collider->gameObject()->CompareTag("GameBoard_Square")) return nullptr;
    return hit.collider->GetComponent<SquareMechanics>();
}

void RayCastForSquares::rayCastForSquare() {
    if (Input::touchCount() < 1) return;
    Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        SquareMechanics* s = HitTest(touch.position);
        if (s && s != square.get()) {
            oldSquare = square;
            square = s;
            if (s->activate) {
                s->TouchOnSquare();
                s->squareEntered = true;
            }
            if (!s->down) s->SquarePressDown();
            s->down = true;
        }
    }
    if (touch.phase == TouchPhase::Moved) {
        SquareMechanics* s = HitTest(touch.position);
        if (s && s != square.get()) {
            oldSquare = square;
            square = s;
            if (s->activate) {
                s->TouchEnterSquare();
                s->squareEntered = true;
            }
            if (!s->down) s->SquarePressDown();
            s->down = true;
            // The new square is entered before the old one is let go. A miss between squares
            // changes nothing, so the old one stays pressed until another is hit or the finger
            // lifts.
            if (SquareMechanics* old = oldSquare.get()) {
                if (old->squareEntered && old->activate) {
                    // A finger that has left the square must not step the road back when it later
                    // returns and lifts there.
                    old->currentOnMouseDown = false;
                    old->squareEntered = false;
                }
                if (old->down) {
                    old->down = false;
                    old->SquareRelease();
                }
            }
        }
    }
    if (touch.phase == TouchPhase::Ended) {
        if (SquareMechanics* s = square.get()) {
            if (s->squareEntered && s->activate) {
                s->TouchUpSquare();
                s->squareEntered = false;
            }
            if (s->down) {
                s->down = false;
                s->SquareRelease();
            }
        }
        // Forgetting both lets the next touch begin on the same square, which would otherwise fail
        // the test against the held one.
        square.reset();
        oldSquare.reset();
    }
}
