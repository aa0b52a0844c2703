// Mouse, wheel, Ctrl-drag and touch-screen events to the engine's touches and mouse buttons.
#include "engine/platform/sdl/PointerMapper.h"

#include <cmath>

#include "engine/input/Input.h"

namespace engine::sdl {

// Turns SDL pointer events into numbered touches and mouse button states for the input system.
// Handle maps positions to screen pixels, then either moves the touches it already holds or claims
// free slots for new ones. `mouseDown_`, `pinch_` and `fingers_` record who holds which slot: the
// mouse takes 0, a Ctrl-drag 0 and 1, and real fingers whatever FreeSlot finds. A release counts
// only if its press claimed a slot, so presses that were turned away need no bookkeeping.
// SetMapping has to follow size changes, or positions land in the wrong place.
Vector2 ScreenMapping::WindowToScreen(float x, float y) const {
    float sx = static_cast<float>(drawableWidth) / std::max(1, windowWidth);
    float sy = static_cast<float>(drawableHeight) / std::max(1, windowHeight);
    // With a 400x800 window on an 800x1600 drawable, the point (100, 50) becomes (200, 1500): both
    // axes double, and y is then measured from the bottom.
    return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

Vector2 ScreenMapping::NormalisedToScreen(float x, float y) const {
    return {x * drawableWidth, (1 - y) * drawableHeight};
}

PointerMapper::PointerMapper(InputSystem& input) : input_(input) {
    ctrlHeld = [] { return (SDL_GetModState() & KMOD_CTRL) != 0; };
}

// Gives the lowest slot nobody holds, or -1. A pinch blocks every slot, so a real finger that
// lands during a Ctrl-drag is ignored.
int PointerMapper::FreeSlot() const {
    for (int slot = 0; slot < InputSystem::kMaxFingers; ++slot) {
        bool used = (slot == 0 && mouseDown_) || pinch_;
        for (const auto& [id, s] : fingers_) used = used || s == slot;
        if (!used) return slot;
    }
    return -1;
}

void PointerMapper::PinchMove(Vector2 pointer) {
    // Finger 0 follows the pointer (shifted by the start spread), finger 1 mirrors it about the
    // centre, so that the centre stays where the drag began and dragging away spreads them.
    Vector2 arm = pointer - pinchCentre_ + Vector2{kPinchSpread, 0};
    // Near the point where both fingers would meet, a fixed sideways arm of half the minimum gap
    // keeps them apart, so their distance never reaches zero.
    if (arm.Magnitude() < kMinFingerGap / 2) arm = {kMinFingerGap / 2, 0};
    input_.PointerMove(0, pinchCentre_ + arm);
    input_.PointerMove(1, pinchCentre_ - arm);
}

bool PointerMapper::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // SDL also sends made-up mouse events for touches; taking both would press twice for
            // one finger.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger events carry it
            pointer_ = mapping_.WindowToScreen(static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y));
            input_.MouseMove(pointer_);
            if (pinch_)
                PinchMove(pointer_);
            else if (mouseDown_)
                input_.PointerMove(0, pointer_);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            pointer_ = mapping_.WindowToScreen(static_cast<float>(e.button.x),
                                               static_cast<float>(e.button.y));
            // The position goes in before the button, so a press or release is seen at the place
            // it happened.
            input_.MouseMove(pointer_);
            if (e.button.button == SDL_BUTTON_RIGHT) input_.MouseButton(1, down);
            if (e.button.button == SDL_BUTTON_MIDDLE) input_.MouseButton(2, down);
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            if (down) {
                // The mouse can only be touch 0, so a press is dropped while a real finger has
                // that slot; its release then matches neither flag below and does nothing.
                if (mouseDown_ || pinch_ || FreeSlot() != 0) return true;
                // Ctrl is read only at the press: letting go of it mid-drag leaves the pinch
                // running until the left button comes up. Mouse button 0 is not reported during a
                // pinch.
                if (ctrlHeld && ctrlHeld() && fingers_.empty()) {
                    pinch_ = true;
                    pinchCentre_ = pointer_;
                    input_.PointerDown(0, pinchCentre_ + Vector2{kPinchSpread, 0});
                    input_.PointerDown(1, pinchCentre_ - Vector2{kPinchSpread, 0});
                    return true;
                }
                mouseDown_ = true;
                input_.MouseButton(0, true);
                input_.PointerDown(0, pointer_);
            } else if (pinch_) {
                pinch_ = false;
                Vector2 arm = pointer_ - pinchCentre_ + Vector2{kPinchSpread, 0};
                input_.PointerUp(0, pinchCentre_ + arm);
                input_.PointerUp(1, pinchCentre_ - arm);
            } else if (mouseDown_) {
                mouseDown_ = false;
                input_.MouseButton(0, false);
                input_.PointerUp(0, pointer_);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // The precise value carries fractions of a notch; the whole-number one serves when it
            // is zero.
            float notches =
                e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) return true;
            input_.Scroll(notches);
            // A whole pinch in three frames (both down, both spread, both up), centred on the
            // pointer; only when no finger is down, so it never steals a drag in progress.
            if (mouseDown_ || pinch_ || !fingers_.empty()) return true;
            // Up spreads from the usual gap, down closes to it from further apart: the fingers'
            // gap changes by the same amount either way.
            const float travel = kWheelStep * std::fabs(notches);
            // Two notches up give a travel of 120, so each finger goes from 80 to 200 pixels off
            // the centre; one notch down goes from 140 to 80.
            const float from = notches > 0 ? kPinchSpread : kPinchSpread + travel;
            const float to = notches > 0 ? kPinchSpread + travel : kPinchSpread;
            const Vector2 c = pointer_;
            input_.PointerDown(0, c + Vector2{from, 0});
            input_.PointerDown(1, c - Vector2{from, 0});
            input_.PointerMove(0, c + Vector2{to, 0});
            input_.PointerMove(1, c - Vector2{to, 0});
            input_.PointerUp(0, c + Vector2{to, 0});
            input_.PointerUp(1, c - Vector2{to, 0});
            return true;
        }
        case SDL_FINGERDOWN: {
            // A second press from a finger already followed would otherwise claim another slot and
            // lose the first.
            if (fingers_.count(e.tfinger.fingerId)) return true;
            int slot = FreeSlot();
            if (slot < 0) return true;  // the game follows two fingers at most
            fingers_[e.tfinger.fingerId] = slot;
            input_.PointerDown(slot, mapping_.NormalisedToScreen(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            // Fingers that found no free slot at their press are unknown here, and their moves and
            // releases are swallowed.
            if (it == fingers_.end()) return true;
            Vector2 p = mapping_.NormalisedToScreen(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERMOTION) {
                input_.PointerMove(it->second, p);
            } else {
                input_.PointerUp(it->second, p);
                fingers_.erase(it);
            }
            return true;
        }
        default:
            return false;
    }
}

void PointerMapper::CancelAll() {
    if (mouseDown_) {
        input_.PointerCancel(0);
        // The mouse drag pressed button 0 along with touch 0, so both are let go.
        input_.MouseButton(0, false);
    }
    if (pinch_) {
        input_.PointerCancel(0);
        input_.PointerCancel(1);
    }
    for (const auto& [id, slot] : fingers_) input_.PointerCancel(slot);
    // Once the records are cleared, a release that still arrives for a cancelled drag finds
    // nothing to end.
    mouseDown_ = pinch_ = false;
    fingers_.clear();
}

}  // namespace engine::sdl
