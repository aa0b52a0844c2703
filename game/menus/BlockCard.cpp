// Finding a card's parts by name and the looks of open, locked and won cards.
#include "game/menus/BlockCard.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/MenuWidgets.h"

using namespace engine;

namespace {

// Gathers the parts of a block card from its object tree and switches their looks. Collect runs
// first and fills the handles and lists; the other methods work on those alone and skip most parts
// that a card does not have. ShowOpen and ShowLocked set the basic look, and ShowLevelsWon lays
// the won tints, the count and the check marks over it, so it has to run after them. Names are
// matched with regard to case, either whole or by a part they contain.
bool Contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

bool IsRulesIcon(const std::string& name) {
    return name == "RedHouse" || name == "BlueHouse" || name == "Water" || name == "Key" ||
           name == "SecretFlower_QuestionMark";
}

void Show(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

}  // namespace

BlockCard BlockCard::Collect(GameObject& root) {
    BlockCard c;
    c.card = &root;
    // One walk fills everything but the rules icons. For a part held in a single handle, a later
    // object of the same name replaces an earlier one; buttons and check marks are all kept.
    root.VisitTree([&](const GameObject& cref) {
        GameObject& o = const_cast<GameObject&>(cref);
        const std::string& n = o.name;
        if (n == "levelBlock_Objectives") c.objectives = &o;
        if (n == "Price_GRP") c.priceGroup = &o;
        if (n == "Footer") c.footer = &o;
        if (n == "levelBlock_Progress") c.progress = &o;
        if (n == "Expand_Button") {
            c.expandImage = o.GetComponent<UIImage>();
            c.expand = o.GetComponent<ExpandableButton>();
        }
        if (n == "SecretFlower_BG") c.flowerBackground = o.GetComponent<UIImage>();
        // The names count from 1 and the array from 0: "SecretFlower_1" goes to petals[0].
        for (int k = 0; k < 4; ++k)
            if (n == "SecretFlower_" + std::to_string(k + 1))
                c.petals[k] = o.GetComponent<UIImage>();
        if (n == "SecretFlower_FullColor") c.flowerFull = o.GetComponent<UIImage>();
        if (n == "SecretFlower_Outline") c.flowerOutline = o.GetComponent<UIImage>();
        if (Contains(n, "CompletedCheckMark")) c.checkMarks.push_back(&o);
        if (n == "BlockSizeText") c.blockSizeText = o.GetComponent<Text>();
        if (n == "UnlockText") c.unlockText = o.GetComponent<Text>();
        if (n == "progressText") c.progressText = o.GetComponent<Text>();
        if (Contains(n, "LevelButton")) {
            c.levelButtons.push_back(&o);
            // The button's own secret marker; markers keep the buttons' order.
            o.VisitTree([&](const GameObject& inner) {
                // The button itself is left out, as only objects below it count as markers. The
                // two lists match index for index only while each button has exactly one such
                // object.
                if (&inner != &o && Contains(inner.name, "secret"))
                    c.secretMarkers.push_back(const_cast<GameObject*>(&inner));
                return true;
            });
        }
        return true;
    });
    // The rules icons are looked for inside the objectives group only.
    if (GameObject* group = c.objectives.get()) {
        group->VisitTree([&](const GameObject& o) {
            if (IsRulesIcon(o.name))
                if (auto* image = o.GetComponent<UIImage>()) c.rulesIcons.push_back(image);
            return true;
        });
    }
    return c;
}

// Leaves button tints and check marks as they are, so a card that showed an earlier result needs
// ShowLocked first to wipe them.
void BlockCard::ShowOpen(const Sprite& headerSprite) {
    for (auto& b : levelButtons) SetTappable(b.get(), true);
    if (UIImage* header = expandImage.get()) header->sprite = headerSprite;
    for (auto& icon : rulesIcons)
        if (icon) icon->color = kOpenIconColor;
    Show(priceGroup, false);
    Show(progress, true);
    if (ExpandableButton* e = expand.get()) e->locked = false;
    Show(footer, false);
}

void BlockCard::ShowLocked(const Sprite& headerSprite) {
    for (auto& b : levelButtons) {
        SetTappable(b.get(), false);
        // White takes away the tint of a won level, which ShowLevelsWon adds but never removes.
        if (GameObject* o = b.get())
            if (auto* image = o->GetComponent<UIImage>()) image->color = kResetLevelColor;
    }
    if (UIImage* header = expandImage.get()) header->sprite = headerSprite;
    for (auto& icon : rulesIcons)
        if (icon) icon->color = kLockedIconColor;
    Show(priceGroup, true);
    ShowCheckMarks(false);
    Show(progress, false);
    if (ExpandableButton* e = expand.get()) e->locked = true;
    Show(footer, true);
}

// Button p reads results[first + p], so with first = 6 the third button reads entry 8. Only the
// value 1 counts as won, and entries past the end of the list count as not won.
int BlockCard::ShowLevelsWon(const std::vector<int>& results, std::size_t first) {
    int won = 0;
    for (std::size_t p = 0; p < levelButtons.size(); ++p) {
        if (first + p >= results.size() || results[first + p] != 1) continue;
        if (GameObject* o = levelButtons[p].get())
            if (auto* image = o->GetComponent<UIImage>()) image->color = kWonLevelColor;
        ++won;
    }
    const int total = static_cast<int>(levelButtons.size());
    if (Text* t = progressText.get()) t->text = FormatInt(won) + "/" + FormatInt(total);
    // Only switches the marks on; hiding them again is left to ShowLocked or ShowCheckMarks.
    if (won == total) ShowCheckMarks(true);
    return won;
}

void BlockCard::ShowCheckMarks(bool shown) {
    for (auto& m : checkMarks) Show(m, shown);
}

// Each call adds one more handler per button, so a caller that wires the same card again has to
// clear the old triggers first.
void BlockCard::WireLevelClicks(Lifetime& receiver, const std::function<void(int level)>& onClick) {
    for (std::size_t p = 0; p < levelButtons.size(); ++p) {
        GameObject* o = levelButtons[p].get();
        if (!o) continue;
        EventTrigger* trigger = o->GetComponent<EventTrigger>();
        if (!trigger) trigger = o->AddComponent<EventTrigger>();
        // The number comes from the place in the list, so a button that is gone leaves a gap and
        // does not shift the levels after it.
        const int level = static_cast<int>(p) + 1;
        // The callback is captured by value because the handler outlives this call.
        receiver.Hold(trigger->Connect(EventTriggerType::PointerClick,
                                       [onClick, level](PointerEventData&) { onClick(level); }));
    }
}
