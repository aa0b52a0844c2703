// The carousel's per-frame snap and scale steering, its moves, and the master button.
#include "game/menus/ThemesSwipeMenu.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/menus/MenuTexts.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/ThemeMenuMechanics.h"
#include "game/profile/GameDataControl.h"
#include "game/themes/ThemePreviewMechanics.h"

using namespace engine;

namespace {
// Keeps one theme centred by steering a scroll bar, and keeps the arrows, preview and master
// button in step with it. Update compares scroll_pos with evenly spaced stops; arrows, taps and
// the search for something to buy only set a new scroll_pos through SteerTo, and later frames do
// the moving. When another child enters the window, SetSwipeIndex refreshes what depends on the
// index. The moving flag holds off further moves until ClearMovingLater resets it.
constexpr const char* kFirstTimeKey = "FirstTimeThemeMenu";

Text* FirstChildLabel(GameObject* button) {
    if (!button || button->transform().childCount() == 0) return nullptr;
    return button->transform().GetChild(0)->gameObject()->GetComponentInChildren<Text>(true);
}

// Covers a share of the remaining distance per call, so the change slows as it nears the target:
// from 1.0 towards 1.2 with steering 0.1 gives 1.02, then 1.038. The z scale is left alone.
void ScaleToward(Transform& t, float target, float steering) {
    t.localScale.x += (target - t.localScale.x) * steering;
    t.localScale.y += (target - t.localScale.y) * steering;
}
}  // namespace

int ThemesSwipeMenu::ButtonCount() const {
    const ThemeMenuMechanics* menu = themesMenu.get();
    return menu ? static_cast<int>(menu->themeSwipeButtons.size()) : 0;
}

void ThemesSwipeMenu::Update() {
    ShowAffordability();
    GameObject* c = content.get();
    Scrollbar* bar = scrollbar.get();
    if (!c || !bar) return;
    const int n = c->transform().childCount();
    if (n < 2) return;  // one theme has nowhere to steer to
    // n stops have n - 1 gaps between them. Five children give d = 0.25 and h = 0.125, so the
    // third sits at 0.5 and owns the range from 0.375 to 0.625.
    const float d = 1.0f / static_cast<float>(n - 1);
    pos.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) pos[static_cast<size_t>(i)] = static_cast<float>(i) * d;
    const float h = d / 2;
    auto inWindow = [&](int i) {
        const float p = pos[static_cast<size_t>(i)];
        return scroll_pos > p - h && scroll_pos < p + h;
    };
    // During a move the touch is ignored, as reading the bar here would overwrite the target set
    // by SteerTo. After a free drag, the last value read decides which stop the bar settles on.
    if (moving || Input::touchCount() == 0) {
        for (int i = 0; i < n; ++i) {
            if (!inWindow(i)) continue;
            const float p = pos[static_cast<size_t>(i)];
            bar->SetValue(bar->value() + (p - bar->value()) * snapSteering);
        }
    } else {
        scroll_pos = bar->value();  // the player drags freely
    }
    for (int i = 0; i < n; ++i) {
        Transform& child = *c->transform().GetChild(i);
        if (inWindow(i)) {
            ScaleToward(child, centredScale, scaleSteering);
            // Only a change of theme triggers the refresh; otherwise the preview and buttons would
            // be rebuilt every frame.
            if (i != index) SetSwipeIndex(i);
        } else {
            ScaleToward(child, otherScale, scaleSteering);
        }
    }
}

void ThemesSwipeMenu::SetSwipeIndex(int i) {
    index = i;
    CheckFirstTimeInMenu();
    UpdateArrows();
    UpdateThemesMenuPreview();
    UpdateThemesMenuMasterButton();
}

void ThemesSwipeMenu::CheckFirstTimeInMenu() {
    // Resting on the first theme does not use up the hint; reaching another one does.
    // SwipeButtonMechanic sets the same key on a tap.
    if (PlayerPrefs::GetInt(kFirstTimeKey, 0) != 0 || index == 0) return;
    PlayerPrefs::SetInt(kFirstTimeKey, 1);
    if (GameObject* h = hand.get()) h->SetActive(false);
}

void ThemesSwipeMenu::UpdateArrows() {
    const int last = (content ? content->transform().childCount() : ButtonCount()) - 1;
    bool left = true, right = true;
    if (index == 0) left = false;
    if (index == last) right = false;
    SetTappable(LeftArrow.get(), left);
    SetTappable(RightArrow.get(), right);
}

void ThemesSwipeMenu::SteerTo(int target) {
    const int b = ButtonCount();
    // Fewer than two buttons would make the division below divide by zero. With five buttons,
    // target 2 becomes 0.5.
    if (b < 2) return;
    moving = true;
    StartCoroutine(ClearMovingLater());
    scroll_pos = static_cast<float>(target) / static_cast<float>(b - 1);
}

Routine ThemesSwipeMenu::ClearMovingLater() {
    co_await WaitForSeconds(moveLockSeconds);
    moving = false;
}

void ThemesSwipeMenu::RightArrowOnClick() {
    if (index >= ButtonCount() - 1 || moving) return;
    SteerTo(index + 1);
}

void ThemesSwipeMenu::LeftArrowOnClick() {
    if (index == 0 || moving) return;
    SteerTo(index - 1);
}

void ThemesSwipeMenu::MoveSwipeMenu(int k) {
    if (k == index || moving) return;
    SteerTo(k);
}

void ThemesSwipeMenu::SwipeThemeMenuToSomethingPurchaseable() {
    Debug::Log("Swiping Themes Menu to something Purchasable");
    const GameDataControl* gd = GameDataControl::gdControl;
    const int b = ButtonCount();
    if (gd) {
        for (int i = 0; i < b && i < static_cast<int>(gd->themes.size()); ++i) {
            if (gd->themes[static_cast<size_t>(i)] != 0) continue;
            // Theme 0 is no destination here: if it is the first one not owned, the search ends
            // and the equipped theme is used. Statuses {1, 2, 0, 0} move to 2, while {1, 2, 1}
            // move to 1.
            if (i != 0) {
                MoveSwipeMenu(i);
                return;
            }
            break;
        }
    }
    Debug::Log("Nothing Purchasable swiping to Current Theme");
    int equipped = 0;
    if (gd)
        for (int i = 0; i < static_cast<int>(gd->themes.size()); ++i)
            if (gd->themes[static_cast<size_t>(i)] == 2) {
                equipped = i;
                break;
            }
    MoveSwipeMenu(equipped);
}

void ThemesSwipeMenu::UpdateThemesMenuPreview() {
    Debug::Log("Updating Preview");
    if (ThemePreviewMechanics* preview = themePreview.get()) preview->UpdateThemePreview(index);
}

void ThemesSwipeMenu::UpdateThemesMenuMasterButton() {
    const ThemeMenuMechanics* menu = themesMenu.get();
    const Theme* theme = menu && index >= 0 && index < static_cast<int>(menu->themes.size())
                             ? &menu->themes[static_cast<size_t>(index)]
                             : nullptr;
    // Without a matching record the theme counts as not owned, and the buy label shows 0.
    const int status = theme ? theme->status : 0;
    Debug::Log("Updating Master Button");
    Debug::Log(FormatInt(status));
    GameObject* buy = buyButton.get();
    GameObject* equip = equipButton.get();
    if (status == 0) {
        if (buy) {
            buy->SetActive(true);
            if (Text* t = FirstChildLabel(buy)) t->text = FormatInt(theme ? theme->price : 0);
        }
        if (equip) equip->SetActive(false);
        // Comes after the buy button is shown, since ShowAffordability returns early while it is
        // inactive.
        ShowAffordability();
        return;
    }
    if (buy) buy->SetActive(false);
    if (!equip) return;
    equip->SetActive(true);
    // The same button serves both owned states: status 1 can be tapped to equip, while status 2
    // only reports that the theme is in use.
    SetTappable(equip, status == 1);
    if (Text* t = FirstChildLabel(equip))
        t->text = MenuText(status == 1 ? "themesMenu_equip" : "themesMenu_equipped");
}

void ThemesSwipeMenu::ShowAffordability() {
    GameObject* buy = buyButton.get();
    const ThemeMenuMechanics* menu = themesMenu.get();
    if (!buy || !buy->activeSelf() || !menu || index < 0 ||
        index >= static_cast<int>(menu->themes.size()))
        return;
    // Missing player data counts as no coins. A balance equal to the price is enough.
    const int coins = GameDataControl::gdControl ? GameDataControl::gdControl->coinsTotal : 0;
    const bool affordable = coins >= menu->themes[static_cast<size_t>(index)].price;
    if (auto* image = buy->GetComponent<UIImage>())
        image->color = affordable ? Color::white() : shortOfCoinsTint;
}

void ThemesSwipeMenu::UpdateThemePreviewAndMasterButton() {
    UpdateThemesMenuPreview();
    UpdateThemesMenuMasterButton();
}
