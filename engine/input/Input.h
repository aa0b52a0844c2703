// Touches (fingers 0 and 1 with phases), the mouse buttons and wheel, fed by the platform.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game answers: a text field's editing keys, the arrows and the letters. Typed
// characters arrive as text as well; a letter's key event is for play (WASD), not for typing.
// clang-format off
enum class KeyCode {
    Backspace, Return, Tab, Escape,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};
// clang-format on
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Z) + 1;
// The letter's key, 'a' to 'z' (either case).
inline constexpr KeyCode LetterKey(char letter) {
    const char lower =
        letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (lower - 'a'));
}

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin at the bottom-left
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The platform queues raw pointer events; at the start of each frame the engine turns them into
// this frame's touches. A finger changes phase at most once a frame (moves coalesce), so a press
// and release queued together are seen as two frames, the way a finger on glass would be.
class InputSystem {
public:
    static constexpr int kMaxFingers = 2;

    // Platform side.
    void PointerDown(int finger, Vector2 screenPosition);
    void PointerMove(int finger, Vector2 screenPosition);
    void PointerUp(int finger, Vector2 screenPosition);
    void PointerCancel(int finger);
    void MouseMove(Vector2 screenPosition) { mousePosition_ = screenPosition; }
    void MouseButton(int button, bool down);
    void Scroll(float delta) { pendingScroll_ += delta; }
    // Text the keyboard (or a paste) produced, in UTF-8, and the editing keys pressed.
    void TypeText(const std::string& utf8) { pendingText_ += utf8; }
    // A key went down; `withControl` when Ctrl was held (Ctrl+Z).
    void KeyDown(KeyCode key, bool withControl = false) {
        pendingKeys_[static_cast<int>(key)] = true;
        if (withControl) pendingControlKeys_[static_cast<int>(key)] = true;
    }
    void BeginFrame();
    bool HasQueuedEvents() const;

    // Game side.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    float mouseScrollDelta() const { return scroll_; }
    // What was typed since the last frame, and whether a key went down since then.
    const std::string& inputString() const { return text_; }
    bool GetKeyDown(KeyCode key) const { return keys_[static_cast<int>(key)]; }
    // The key went down with Ctrl held (it also counts for GetKeyDown).
    bool GetControlKeyDown(KeyCode key) const { return controlKeys_[static_cast<int>(key)]; }

private:
    enum class EventKind { Down, Move, Up, Cancel };
    struct Event {
        EventKind kind;
        Vector2 position;
    };
    struct Finger {
        bool present = false;
        Touch touch;
        std::deque<Event> queue;
    };
    Finger fingers_[kMaxFingers];
    std::vector<Touch> touches_;
    bool buttons_[3] = {false, false, false};
    bool pendingButtons_[3] = {false, false, false};
    bool down_[3] = {false, false, false};
    bool up_[3] = {false, false, false};
    Vector2 mousePosition_;
    float pendingScroll_ = 0;
    float scroll_ = 0;
    std::string pendingText_, text_;
    bool pendingKeys_[kKeyCodeCount] = {}, keys_[kKeyCodeCount] = {};
    bool pendingControlKeys_[kKeyCodeCount] = {}, controlKeys_[kKeyCodeCount] = {};
};

// The facade game code reads.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static float mouseScrollDelta();
    static std::string inputString();
    static bool GetKeyDown(KeyCode key);
    static bool GetControlKeyDown(KeyCode key);
};

}  // namespace engine
