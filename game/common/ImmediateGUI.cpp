// The immediate-mode widgets, pooled on an overlay canvas and placed from screen points.
#include "game/common/ImmediateGUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {
// The default look of an immediate-mode button: a dark box with a white label.
constexpr Color kBox{0.25f, 0.25f, 0.25f, 0.9f};
// A question's box, darker so that its buttons stand out on it.
constexpr Color kQuestionBox{0.1f, 0.1f, 0.1f, 0.95f};
}  // namespace

void ImmediateGUI::Begin() {
    used_ = 0;
    if (!root_) {
        // A root object with its own canvas: screen points map onto it directly, whatever
        // canvas (if any) the host lives in.
        widgets_.clear();
        GameObject* root = GameObject::Create("ImmediateGUI");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = kSortingOrder;
        RectTransform::Of(*root);
        root_ = root;
    }
    if (!root_->activeSelf()) root_->SetActive(true);
}

GameObject* ImmediateGUI::Place(Rect screenRect, const std::string& label, int fontSize) {
    if (!root_) return nullptr;
    if (used_ == widgets_.size()) {
        GameObject* o = GameObject::Create(label, &root_->transform());
        auto* rt = RectTransform::Of(*o);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        auto* image = o->AddComponent<UIImage>();
        image->color = kBox;
        auto* button = o->AddComponent<engine::Button>();
        button->targetGraphic = image;
        auto clicked = std::make_shared<bool>(false);
        button->onClick.AddListener([clicked] { *clicked = true; });
        GameObject* text = GameObject::Create("Text", &o->transform());
        auto* textRect = RectTransform::Of(*text);
        textRect->SetAnchors({0, 0}, {1, 1});
        textRect->SetSizeDelta({0, 0});
        auto* t = text->AddComponent<Text>();
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::white();
        t->raycastTarget = false;
        widgets_.push_back({o, clicked});
    }
    Widget& w = widgets_[used_++];
    if (!w.object) return nullptr;
    GameObject& o = *w.object;
    o.name = label;
    if (!o.activeSelf()) o.SetActive(true);
    if (auto* canvas = root_->GetComponent<Canvas>()) {
        // Screen points run down from the top; the canvas runs up from the bottom.
        const float h = static_cast<float>(Screen::height());
        Vector2 a = canvas->ScreenToCanvas({screenRect.x, h - screenRect.y - screenRect.height});
        Vector2 b = canvas->ScreenToCanvas({screenRect.xMax(), h - screenRect.y});
        auto* rt = RectTransform::Of(o);
        rt->SetAnchoredPosition(a);
        rt->SetSizeDelta(b - a);
    }
    if (auto* t = o.GetComponentInChildren<Text>(true)) {
        t->text = label;
        t->fontSize = fontSize;
    }
    return &o;
}

bool ImmediateGUI::Button(Rect screenRect, const std::string& label, int fontSize) {
    GameObject* o = Place(screenRect, label, fontSize);
    if (!o) return false;
    auto* button = o->GetComponent<engine::Button>();
    button->transition = Selectable::Transition::ColorTint;
    button->SetInteractable(true);
    o->GetComponent<UIImage>()->raycastTarget = true;
    o->GetComponent<UIImage>()->color = kBox;
    const std::shared_ptr<bool>& clicked = widgets_[used_ - 1].clicked;
    const bool was = *clicked;
    *clicked = false;
    return was;
}

void ImmediateGUI::Box(Rect screenRect, const std::string& label, int fontSize) {
    GameObject* o = Place(screenRect, label, fontSize);
    if (!o) return;
    // Not pressable, and not tinted as a disabled button would be: it is no button at all.
    auto* button = o->GetComponent<engine::Button>();
    button->transition = Selectable::Transition::None;
    button->SetInteractable(false);
    o->GetComponent<UIImage>()->raycastTarget = false;
    o->GetComponent<UIImage>()->color = kQuestionBox;
    *widgets_[used_ - 1].clicked = false;
}

void ImmediateGUI::End() {
    for (size_t i = used_; i < widgets_.size(); ++i)
        if (widgets_[i].object && widgets_[i].object->activeSelf())
            widgets_[i].object->SetActive(false);
}

void ImmediateGUI::Hide() {
    if (root_ && root_->activeSelf()) root_->SetActive(false);
}

void ImmediateGUI::Destroy() {
    if (root_) engine::Destroy(root_.get());
    root_.reset();
    widgets_.clear();
}
