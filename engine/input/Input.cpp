// Turning queued pointer events into per-frame touch phases.
#include "engine/input/Input.h"

#include <utility>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Collects input as it arrives and turns it into one steady snapshot per BeginFrame, which the
// getters then read. Each finger has its own queue and shows one phase per frame; an event that
// would hide a phase not yet seen stays queued. A press and release that arrive together are
// therefore seen as Began in one frame and Ended in the next. Events for finger numbers out of
// range are dropped before they reach a queue.
bool Valid(int finger) { return finger >= 0 && finger < InputSystem::kMaxFingers; }
}  // namespace

void InputSystem::PointerDown(int finger, Vector2 p) {
    if (Valid(finger)) fingers_[finger].queue.push_back({EventKind::Down, p});
}
void InputSystem::PointerMove(int finger, Vector2 p) {
    if (Valid(finger)) fingers_[finger].queue.push_back({EventKind::Move, p});
}
void InputSystem::PointerUp(int finger, Vector2 p) {
    if (Valid(finger)) fingers_[finger].queue.push_back({EventKind::Up, p});
}
void InputSystem::PointerCancel(int finger) {
    if (Valid(finger)) fingers_[finger].queue.push_back({EventKind::Cancel, {}});
}
void InputSystem::MouseButton(int button, bool down) {
    if (button >= 0 && button < 3) pendingButtons_[button] = down;
}

// Also true after BeginFrame when events were held back, so a caller can tell that more frames are
// needed to play them out.
bool InputSystem::HasQueuedEvents() const {
    for (const auto& f : fingers_)
        if (!f.queue.empty()) return true;
    return false;
}

void InputSystem::BeginFrame() {
    text_ = std::move(pendingText_);
    // A moved-from string has unspecified content, so it is cleared before new text is collected.
    pendingText_.clear();
    for (int k = 0; k < kKeyCodeCount; ++k) {
        keys_[k] = pendingKeys_[k];
        // Clearing the pending flag makes a key press visible for a single frame.
        pendingKeys_[k] = false;
        controlKeys_[k] = pendingControlKeys_[k];
        pendingControlKeys_[k] = false;
    }
    touches_.clear();
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = fingers_[i];
        // An ended or canceled touch stays visible for the frame that reported it and is dropped
        // here, before the queue is read, so the same finger can begin a new touch in this frame.
        if (f.present &&
            (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled))
            f.present = false;
        bool changed = false;
        // Several moves in one frame merge into one step: from x = 10, moves to 12 and 15 give a
        // delta of 5.
        Vector2 before = f.touch.position;
        while (!f.queue.empty()) {
            Event e = f.queue.front();
            if (e.kind == EventKind::Down) {
                if (changed) break;
                if (!f.present) {
                    f.present = true;
                    f.touch = Touch{i, e.position, {}, TouchPhase::Began};
                    before = e.position;
                    changed = true;
                    f.queue.pop_front();
                    break;
                }
                f.queue.pop_front();  // already down: a second press of one finger is ignored
            } else if (e.kind == EventKind::Move) {
                if (!f.present) {
                    f.queue.pop_front();
                    continue;
                }
                if (changed && f.touch.phase != TouchPhase::Moved) break;
                f.touch.position = e.position;
                f.touch.phase = TouchPhase::Moved;
                changed = true;
                f.queue.pop_front();
            } else {  // Up or Cancel
                if (!f.present) {
                    f.queue.pop_front();
                    continue;
                }
                // A release after a move waits for the next frame, so the frame that shows Moved
                // is not turned into Ended.
                if (changed) break;
                // A cancel is queued with an empty position, so the touch keeps its last real one.
                if (e.kind == EventKind::Up) f.touch.position = e.position;
                f.touch.phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed = true;
                f.queue.pop_front();
                break;
            }
        }
        if (!f.present) continue;
        // Without an event the phase still holds last frame's Began or Moved, so it has to be
        // replaced.
        if (!changed) f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = f.touch.phase == TouchPhase::Began ? Vector2{}
                                                                   : f.touch.position - before;
        // The list has no gaps, so an index is not a finger number: with fingers 0 and 2 down,
        // GetTouch(1) is finger 2.
        touches_.push_back(f.touch);
    }
    for (int b = 0; b < 3; ++b) {
        // Both edges compare the new state with last frame's, so buttons_ may be overwritten only
        // after them.
        down_[b] = pendingButtons_[b] && !buttons_[b];
        up_[b] = !pendingButtons_[b] && buttons_[b];
        buttons_[b] = pendingButtons_[b];
    }
    scroll_ = pendingScroll_;
    pendingScroll_ = 0;
}

Touch InputSystem::GetTouch(int index) const {
    // A bad index gives a default Touch instead of reading outside the list.
    if (index < 0 || index >= touchCount()) return {};
    return touches_[index];
}
bool InputSystem::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && down_[b]; }
bool InputSystem::GetMouseButton(int b) const { return b >= 0 && b < 3 && buttons_[b]; }
bool InputSystem::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && up_[b]; }

int Input::touchCount() { return Engine::Get().input().touchCount(); }
Touch Input::GetTouch(int index) { return Engine::Get().input().GetTouch(index); }
bool Input::GetMouseButtonDown(int b) { return Engine::Get().input().GetMouseButtonDown(b); }
bool Input::GetMouseButton(int b) { return Engine::Get().input().GetMouseButton(b); }
bool Input::GetMouseButtonUp(int b) { return Engine::Get().input().GetMouseButtonUp(b); }
Vector2 Input::mousePosition() { return Engine::Get().input().mousePosition(); }
float Input::mouseScrollDelta() { return Engine::Get().input().mouseScrollDelta(); }
std::string Input::inputString() { return Engine::Get().input().inputString(); }
bool Input::GetKeyDown(KeyCode key) { return Engine::Get().input().GetKeyDown(key); }
bool Input::GetControlKeyDown(KeyCode key) {
    return Engine::Get().input().GetControlKeyDown(key);
}

}  // namespace engine
