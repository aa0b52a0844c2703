// The interface pieces the scenes share, built the one way every scene expects to find them.
#include "game/scenes/UiBlocks.h"

#include <cstdio>

#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/localisation/TextLocaliserUI.h"
#include "game/rewards/CoinTotal.h"

using namespace engine;

namespace ui_blocks {

// Builds the small interface pieces on which the scenes' layouts rest. Widget makes a placed and
// sized object, Picture puts an image on it, and Label, MakeButton and IconButton are composed
// from those two, so a change to Widget or Picture reaches them all. The shorter overloads only
// fill in an anchoring or wrap an art key in a Sprite. Beside them stand a dimmer, the slide
// animation of drop-down panels, a number format and the bank's timings.
GameObject* Widget(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                   bool active) {
    return Widget(parent, name, size, at, kCentred, active);
}

GameObject* Widget(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                   Anchoring anchoring, bool active) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    auto* rt = RectTransform::Of(*o);
    // Both anchors are the same point, so the size set below is the widget's true size and the
    // position is an offset from that point.
    rt->SetAnchors(anchoring.anchor, anchoring.anchor);
    rt->SetPivot(anchoring.pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    o->SetActive(active);
    return o;
}

GameObject* FillParent(GameObject& parent, const std::string& name, bool active) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    auto* rt = RectTransform::Of(*o);
    // The anchors span the whole parent, so a size of zero here means no difference from the
    // parent's size, and the object follows the parent when that is resized.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    o->SetActive(active);
    return o;
}

Sprite Art(const std::string& key, Vector2 size) {
    return Sprite{key, size, {0.5f, 0.5f}, 100};
}

UIImage* Picture(GameObject& o, const Sprite& art, Color colour, Touches touch) {
    auto* image = o.AddComponent<UIImage>();
    image->sprite = art;
    image->color = colour;
    image->raycastTarget = touch == Touches::Take;
    return image;
}

UIImage* Picture(GameObject& o, const std::string& art, Color colour, Touches touch) {
    return Picture(o, Sprite{art}, colour, touch);
}

UIImage* FittedPicture(GameObject& o, const std::string& art, Color colour, Touches touch) {
    // Takes the size from sizeDelta, which is the real size only for objects with a single anchor
    // point, such as those from Widget. For one made by FillParent it would be zero.
    return Picture(o, Art(art, RectTransform::Of(o)->sizeDelta()), colour, touch);
}

Text* Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
            Color colour, Vector2 size, Vector2 at, bool active) {
    GameObject* o = Widget(parent, name, size, at, active);
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = colour;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

Text* LocalisedLabel(GameObject& parent, const std::string& name, const std::string& key,
                     int fontSize, Color colour, Vector2 size, Vector2 at, bool active) {
    // Created with no text of its own; LocaliseLabel then ties it to the key.
    Text* label = Label(parent, name, "", fontSize, colour, size, at, active);
    LocaliseLabel(*label, key);
    return label;
}

Button* MakeButton(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                   const Sprite& art, Color colour, Anchoring anchoring) {
    GameObject* o = Widget(parent, name, size, at, anchoring);
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = Picture(*o, art, colour, Touches::Take);
    return button;
}

Button* MakeButton(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                   const std::string& art, Color colour, Anchoring anchoring) {
    return MakeButton(parent, name, size, at, Sprite{art}, colour, anchoring);
}

Button* IconButton(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                   const std::string& art, const std::string& icon, Vector2 iconSize) {
    Button* button = MakeButton(parent, name, size, at, Art(art, size));
    // An empty icon key gives a plain button without an "Icon" child. When there is one, it passes
    // touches through so that taps on it reach the button.
    if (!icon.empty())
        FittedPicture(*Widget(*button->gameObject(), "Icon", iconSize), icon, Color::white(),
                      Touches::PassThrough);
    return button;
}

UIImage* Dimmer(GameObject& layer, const std::string& name) {
    // Starts inactive and fully transparent, so activating it does not darken anything yet; the
    // fade is up to whoever holds the returned image.
    return Picture(*FillParent(layer, name, false), "", Color::clear());
}

Animator* AnimateDrop(GameObject& panel, const std::string& flag, Vector2 openAt, Vector2 closedAt,
                      float seconds) {
    auto* animator = panel.AddComponent<Animator>();
    auto* rt = RectTransform::Of(panel);
    // Both tweens move the same property, and the flag's value picks the target. Opening starts
    // fast and settles (halfway through the time it has gone 0.75 of the way), while closing
    // starts slowly (0.25 at halfway).
    AnimatorTween drop = AnimatorTween::AnchoredPosition(*rt, openAt, seconds);
    drop.ease = [](float t) { return 1 - (1 - t) * (1 - t); };
    AnimatorTween retreat = AnimatorTween::AnchoredPosition(*rt, closedAt, seconds);
    retreat.ease = [](float t) { return t * t; };
    animator->OnBool(flag, true, drop);
    animator->OnBool(flag, false, retreat);
    return animator;
}

// Pads to at least two characters and does not cut larger numbers to two: 7 gives "07" and 123
// gives "123". The buffer holds seven characters and the terminator, so longer results lose their
// last digits.
std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Overwrites these five timings and leaves the bank's other fields alone, so each bank passed
// through here runs at the same pace.
void SetBankTimings(CoinTotal& bank) {
    bank.pulseGrowSeconds = kBankPulseGrowSeconds;
    bank.pulseShrinkSeconds = kBankPulseShrinkSeconds;
    bank.coinSoundHold = kBankCoinSoundHold;
    bank.bankAnimDelay = kBankAnimDelay;
    bank.bankAnimShrinkSeconds = kBankAnimShrinkSeconds;
}

}  // namespace ui_blocks
