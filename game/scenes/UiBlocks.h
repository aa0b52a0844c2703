// The small pieces every scene's interface is built from: placed and stretched rectangles,
// pictures, labels, buttons, drop-down panels and their click wiring.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

class CoinTotal;

namespace engine {
class Animator;
class Text;
class UIImage;
}  // namespace engine

namespace ui_blocks {

// Where a rectangle hangs from its parent: the point of the parent's rectangle it is measured
// from, and its own point that sits there.
struct Anchoring {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
};
inline constexpr Anchoring kCentred{};
// Hangs from the middle of the parent's top edge: lists grow downwards from it.
inline constexpr Anchoring kTopEdge{{0.5f, 1}, {0.5f, 1}};
// Stands on the middle of the parent's bottom edge.
inline constexpr Anchoring kBottomEdge{{0.5f, 0}, {0.5f, 0}};
// Starts at the middle of the parent's left edge: rows grow rightwards from it.
inline constexpr Anchoring kLeftEdge{{0, 0.5f}, {0, 0.5f}};

// Whether a graphic takes the touches that land on it, or lets them reach what lies below.
enum class Touches { Take, PassThrough };

// A rectangle of `size` under `parent`, `at` from the parent's centre. One built inactive stays
// asleep until it is shown, so components added to it next do not wake at once.
engine::GameObject* Widget(engine::GameObject& parent, const std::string& name,
                           engine::Vector2 size, engine::Vector2 at = {}, bool active = true);
// The same, `at` measured from the anchor point that `anchoring` names.
engine::GameObject* Widget(engine::GameObject& parent, const std::string& name,
                           engine::Vector2 size, engine::Vector2 at, Anchoring anchoring,
                           bool active = true);
// A rectangle that covers its parent's whole rectangle, whatever that one's size.
engine::GameObject* FillParent(engine::GameObject& parent, const std::string& name,
                               bool active = true);

// Art drawn at `size` pixels, centred.
engine::Sprite Art(const std::string& key, engine::Vector2 size);

// A picture on `o`. By key, the sprite keeps its default size; an empty key draws a plain
// rectangle of the colour.
engine::UIImage* Picture(engine::GameObject& o, const engine::Sprite& art,
                         engine::Color colour = engine::Color::white(),
                         Touches touch = Touches::Take);
engine::UIImage* Picture(engine::GameObject& o, const std::string& art,
                         engine::Color colour = engine::Color::white(),
                         Touches touch = Touches::Take);
// A picture whose art is drawn at the size `o` has now.
engine::UIImage* FittedPicture(engine::GameObject& o, const std::string& art,
                               engine::Color colour = engine::Color::white(),
                               Touches touch = Touches::Take);

// A centred label that lets touches through.
engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    int fontSize, engine::Color colour, engine::Vector2 size,
                    engine::Vector2 at = {}, bool active = true);
// A label whose text is the localised text of `key`, in the current language.
engine::Text* LocalisedLabel(engine::GameObject& parent, const std::string& name,
                             const std::string& key, int fontSize, engine::Color colour,
                             engine::Vector2 size, engine::Vector2 at = {}, bool active = true);

// A button whose picture is its target graphic and takes its touches.
engine::Button* MakeButton(engine::GameObject& parent, const std::string& name,
                           engine::Vector2 size, engine::Vector2 at, const engine::Sprite& art,
                           engine::Color colour = engine::Color::white(),
                           Anchoring anchoring = kCentred);
engine::Button* MakeButton(engine::GameObject& parent, const std::string& name,
                           engine::Vector2 size, engine::Vector2 at, const std::string& art,
                           engine::Color colour = engine::Color::white(),
                           Anchoring anchoring = kCentred);
// A button with its art drawn at the button's size and, unless `icon` is empty, an "Icon" of
// `iconSize` over its centre; the icon lets touches through to the button.
engine::Button* IconButton(engine::GameObject& parent, const std::string& name,
                           engine::Vector2 size, engine::Vector2 at, const std::string& art,
                           const std::string& icon, engine::Vector2 iconSize);

// An inactive, transparent cover over the whole of `layer`, which a drop-down fades in behind
// its panel; it takes the touches meant for what lies under the panel.
engine::UIImage* Dimmer(engine::GameObject& layer, const std::string& name);
// Slides `panel` to `openAt` when the animator flag `flag` turns on, slowing as it arrives, and
// back to `closedAt` when it turns off, speeding up as it leaves.
engine::Animator* AnimateDrop(engine::GameObject& panel, const std::string& flag,
                              engine::Vector2 openAt, engine::Vector2 closedAt, float seconds);

// A call of `method` on `component` that does nothing once the component is gone.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    engine::Handle<T> h(component);
    return [h, method] {
        if (h) (h.get()->*method)();
    };
}

// A click of `button` calls `method` on `component`, while the component lives.
template <class T>
void OnClick(engine::Button& button, T* component, void (T::*method)()) {
    button.onClick.AddListener(Call(component, method));
}

// A number as two digits at least ("07"), as art keys and achievement ids count blocks.
std::string TwoDigits(int n);

// The coin bank's pulses, the same in every scene that shows the bank.
inline constexpr float kBankPulseGrowSeconds = 0.1f;
inline constexpr float kBankPulseShrinkSeconds = 0.1f;
inline constexpr float kBankCoinSoundHold = 0.1f;  // between the sounds of a one-by-one count
inline constexpr float kBankAnimDelay = 0.4f;
inline constexpr float kBankAnimShrinkSeconds = 0.15f;
void SetBankTimings(CoinTotal& bank);

}  // namespace ui_blocks
