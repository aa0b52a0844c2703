// A small immediate-mode layer for debug controls: ask for a button every frame, get its click.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

// Between Begin and End a component asks for its widgets in the same order every frame;
// widgets not asked for in a frame are hidden at End. The widgets are real user-interface
// objects on a canvas of their own, drawn above the scene's, so the window draws them and the
// driver's "click NAME" reaches a button by its label.
class ImmediateGUI {
public:
    ImmediateGUI() = default;
    ImmediateGUI(const ImmediateGUI&) = delete;
    ImmediateGUI& operator=(const ImmediateGUI&) = delete;

    static constexpr int kSortingOrder = 1000;

    void Begin();
    // A button at `screenRect` (screen points, from the top-left corner) in the default look:
    // true once, at the first call after it was clicked.
    bool Button(engine::Rect screenRect, const std::string& label, int fontSize);
    // A box with a label that takes no touches (a question over its buttons).
    void Box(engine::Rect screenRect, const std::string& label, int fontSize);
    void End();

    void Hide();     // until the next Begin
    void Destroy();  // removes the widgets' canvas

    engine::GameObject* root() const { return root_.get(); }

private:
    // The next pooled widget, placed and labelled; made when the pool is short.
    engine::GameObject* Place(engine::Rect screenRect, const std::string& label, int fontSize);

    struct Widget {
        engine::Handle<engine::GameObject> object;
        std::shared_ptr<bool> clicked;
    };
    engine::Handle<engine::GameObject> root_;
    std::vector<Widget> widgets_;
    size_t used_ = 0;
};
