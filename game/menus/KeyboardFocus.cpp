// The keyboard's focus: which buttons can take it, in reading order, and the ring that shows it.
#include "game/menus/KeyboardFocus.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/profile/ProfileTextField.h"

using namespace engine;

namespace {

// A button a player could tap now: shown, interactable, and on the screen (a closed drop-down
// waits above it).
bool Focusable(Button& b) {
    if (!b.IsInteractable() || !b.gameObject()->activeInHierarchy()) return false;
    auto* rt = b.gameObject()->GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!canvas) return false;
    auto* screen = canvas->gameObject()->GetComponent<RectTransform>();
    if (!screen) return false;
    const Rect area = screen->WorldRect();
    const Vector2 c = rt->WorldRect().center();
    return c.x >= area.x && c.x <= area.x + area.width && c.y >= area.y &&
           c.y <= area.y + area.height;
}

// The drawing layer a button is on: the sorting order of the nearest canvas above it that sorts
// on its own (a drop-down, the help menu), 0 for the scene's canvas.
int LayerOf(Button& b) {
    for (Transform* t = &b.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->overrideSorting)
            return c->sortingOrder;
    return 0;
}

// Reading order: rows from the top down, left to right within a row.
bool ReadsBefore(Button* a, Button* b) {
    const Vector2 ca = a->gameObject()->GetComponent<RectTransform>()->WorldRect().center();
    const Vector2 cb = b->gameObject()->GetComponent<RectTransform>()->WorldRect().center();
    if (std::abs(ca.y - cb.y) > 1) return ca.y > cb.y;
    return ca.x < cb.x;
}

}  // namespace

void KeyboardFocus::Update() {
    if (ProfileTextField::AnyEditing()) return;
    if (focused_ && !Focusable(*focused_)) focused_.reset();
    if (Input::GetKeyDown(KeyCode::Tab)) MoveFocus();
    if (Input::GetKeyDown(KeyCode::Return) && focused_) Button::ClickAsTapped(*focused_);
    ShowRing();
}

void KeyboardFocus::MoveFocus() {
    // Only the top layer that shows buttons: an open drop-down covers what lies under it.
    std::vector<Button*> buttons;
    int top = 0;
    bool any = false;
    for (Button* b : FindObjectsOfType<Button>()) {
        if (!Focusable(*b)) continue;
        const int layer = LayerOf(*b);
        if (any && layer < top) continue;
        if (!any || layer > top) buttons.clear();
        top = layer;
        any = true;
        buttons.push_back(b);
    }
    if (buttons.empty()) {
        focused_.reset();
        return;
    }
    std::stable_sort(buttons.begin(), buttons.end(), ReadsBefore);
    auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
    focused_ = at == buttons.end() || at + 1 == buttons.end() ? buttons.front() : *(at + 1);
}

// Four bars just outside the focused button, drawn over it; they go with it and are moved when
// the focus moves.
void KeyboardFocus::ShowRing() {
    GameObject* holder = focused_ ? focused_->gameObject() : nullptr;
    if (ring_ && (!holder || ring_->transform().parent() != &holder->transform())) {
        Destroy(ring_.get());
        ring_.reset();
    }
    if (!holder || ring_) return;
    GameObject* ring = GameObject::Create("FocusRing", &holder->transform());
    auto* frame = RectTransform::Of(*ring);
    frame->SetAnchors({0, 0}, {1, 1});
    frame->SetSizeDelta({2 * ringMargin, 2 * ringMargin});
    frame->SetAnchoredPosition({0, 0});
    const struct {
        Vector2 min, max, size;
    } bars[] = {
        {{0, 1}, {1, 1}, {0, ringWidth}},  // top
        {{0, 0}, {1, 0}, {0, ringWidth}},  // bottom
        {{0, 0}, {0, 1}, {ringWidth, 0}},  // left
        {{1, 0}, {1, 1}, {ringWidth, 0}},  // right
    };
    for (const auto& bar : bars) {
        GameObject* o = GameObject::Create("Bar", &ring->transform());
        auto* rt = RectTransform::Of(*o);
        rt->SetAnchors(bar.min, bar.max);
        rt->SetPivot(
            {bar.min.x == bar.max.x ? bar.min.x : 0.5f, bar.min.y == bar.max.y ? bar.min.y : 0.5f});
        rt->SetSizeDelta(bar.size);
        rt->SetAnchoredPosition({0, 0});
        auto* image = o->AddComponent<UIImage>();
        image->color = ringColour;
        image->raycastTarget = false;
    }
    ring_ = ring;
}
