// Desktop pointers as the game's fingers: the mouse is touch 0, the wheel and a Ctrl-drag are a
// two-finger pinch, real touch screens give real fingers.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/core/Math.h"

namespace engine {
class InputSystem;
}

namespace engine::sdl {

// Window coordinates (points, origin top-left, y down) to screen pixels (the drawable's pixels,
// origin bottom-left, y up). On a high-density display one point spans several pixels.
struct ScreenMapping {
    int windowWidth = 1, windowHeight = 1;
    int drawableWidth = 1, drawableHeight = 1;

    Vector2 WindowToScreen(float x, float y) const;
    // Touch positions arrive as fractions of the window (0..1, y down).
    Vector2 NormalisedToScreen(float x, float y) const;
};

class PointerMapper {
public:
    // How far each simulated finger starts from the pinch centre, in screen pixels.
    static constexpr float kPinchSpread = 80;
    // One wheel notch moves each simulated finger this far apart (up) or together (down).
    // The same distance both ways, so that a notch down undoes a notch up.
    static constexpr float kWheelStep = 60;
    static constexpr float kMinFingerGap = 8;

    explicit PointerMapper(InputSystem& input);

    void SetMapping(const ScreenMapping& mapping) { mapping_ = mapping; }
    const ScreenMapping& mapping() const { return mapping_; }
    // Whether Ctrl is held; SDL's keyboard state unless a test says otherwise.
    std::function<bool()> ctrlHeld;

    // Feeds the input system from one event; false when the event is not a pointer event.
    bool Handle(const SDL_Event& event);
    // Lifts every finger as canceled (the window lost focus mid-drag).
    void CancelAll();

    bool mouseTouching() const { return mouseDown_; }
    bool pinching() const { return pinch_; }

private:
    void PinchMove(Vector2 pointer);
    int FreeSlot() const;

    InputSystem& input_;
    ScreenMapping mapping_;
    bool mouseDown_ = false;  // the left button holds touch 0
    bool pinch_ = false;      // a Ctrl-drag holds touches 0 and 1
    Vector2 pinchCentre_;
    Vector2 pointer_;
    std::map<SDL_FingerID, int> fingers_;  // real fingers to touch slots
};

}  // namespace engine::sdl
