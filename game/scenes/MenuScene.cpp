// The menu scene "Menu_Level": the shared instances, the top bar with the bank and drop-downs,
// the three pages (profile, campaign with its 21 block cards, bonus with the daily and extra
// cards), the page title, the daily reward with its flower bed, the themes panel and the
// main-menu tutorial, all wired the way the menus expect to find them.
#include "game/scenes/MenuScene.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/LevelManager.h"
#include "game/common/BlinkingText.h"
#include "game/common/DropDownCommand.h"
#include "game/common/GameOptions.h"
#include "game/common/HandBobble.h"
#include "game/common/ScreenShake.h"
#include "game/localisation/TextLocaliserUI.h"
#include "game/menus/BuyThemeMechanic.h"
#include "game/menus/DailyPuzzles.h"
#include "game/menus/DailyReward.h"
#include "game/menus/EquipThemeMechanic.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/FillOutButtons.h"
#include "game/menus/HandBobble4.h"
#include "game/menus/MainMenuTutorial.h"
#include "game/menus/MainSrollListMechanics.h"
#include "game/menus/MenuTexts.h"
#include "game/menus/PropogateDrag.h"
#include "game/menus/PropogateDragVertical.h"
#include "game/menus/PurchaseBlock.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/menus/PurchaseExtraBlock.h"
#include "game/menus/ScrollBarAnimationCurvves.h"
#include "game/menus/ScrollBarFix.h"
#include "game/menus/ScrollBarFixInside.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/menus/SecretFlowerTest.h"
#include "game/menus/SwipeButtonMechanic.h"
#include "game/menus/SwipeText.h"
#include "game/menus/ThemeMenuMechanics.h"
#include "game/menus/ThemesButtonCommand.h"
#include "game/menus/ThemesSwipeMenu.h"
#include "game/menus/TitleMechanics.h"
#include "game/menus/TriggerFillButtons.h"
#include "game/menus/UnlockBlocks.h"
#include "game/menus/UpdateAllPriceGrpShakeAttributes.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"
#include "game/rewards/TimeManager.h"
#include "game/scenes/HelpInterface.h"
#include "game/scenes/ProfileInterface.h"
#include "game/scenes/ShellInterface.h"
#include "game/scenes/UiBlocks.h"
#include "game/themes/ThemeCatalogue.h"
#include "game/themes/ThemeManager.h"
#include "game/themes/ThemePreviewLookup.h"
#include "game/themes/ThemePreviewMechanics.h"

using namespace engine;
using namespace ui_blocks;

namespace menu_scene {

namespace {

// ---- colours ----
constexpr Color kCardColour{0.98f, 0.96f, 0.9f, 1};
constexpr Color kTextColour{0.25f, 0.2f, 0.15f, 1};
constexpr Color kFooterColour{0.93f, 0.9f, 0.82f, 1};
// For graphics that have to exist without being seen: the card header's tap, the buy button over
// the price tag, and the backgrounds of the lists, the pager and the carousel.
constexpr Color kClear{1, 1, 1, 0};

// ---- the card column ----

// Stacks a list's cards from the top, each as tall as it is now, and sizes the list to them,
// so that a card opening or closing moves the cards below it.
class CardColumn : public Behaviour {
public:
    void Awake() override { Layout(); }
    // Laying out again every frame means nobody has to tell the column that a card grew, shrank or
    // was switched on or off.
    void LateUpdate() override { Layout(); }

    // Walks the children in the order they were created, with y falling below zero as it goes
    // down. With a top margin of 20, a spacing of 10 and a first card 200 high, the first card
    // stands at -20 and the second at -230. Rows that are not cards, such as the bonus page's
    // date, are stacked the same way.
    void Layout() {
        float y = -kListTopMargin;
        bool animating = false;
        for (int i = 0; i < transform().childCount(); ++i) {
            GameObject* card = transform().GetChild(i)->gameObject();
            auto* rt = card->GetComponent<RectTransform>();
            // Hidden children and those without a rect take no room, so the list closes up over
            // them.
            if (!rt || !card->activeSelf()) continue;
            if (auto* a = card->GetComponent<Animator>(); a && a->playingCount() > 0)
                animating = true;
            // The position is written only when it differs, so a column at rest changes nothing
            // from frame to frame.
            if (!(rt->anchoredPosition() == Vector2{0, y})) rt->SetAnchoredPosition({0, y});
            y -= rt->sizeDelta().y + kCardSpacing;
        }
        auto* own = RectTransform::Of(*gameObject());
        // Since y runs downwards, -y is the height used so far, including the top margin and the
        // spacing after the last card. An empty list comes out as its two margins.
        const Vector2 size{kScreenWidth, -y + kListBottomMargin};
        // Resizing the list re-anchors everything in it, so it waits for cards that are still
        // opening or closing; the cards below move along every frame all the same.
        if (!(own->sizeDelta() == size) && !animating) own->SetSizeDelta(size);
    }
};

// Wakes `shown` the first time the pager arrives on `page`: a notice that slides in, holds and
// slides away is then seen whole, instead of half-way off its page when the player gets there.
class ShowOnFirstVisit : public Behaviour {
public:
    Handle<ScrollBarFix> pager;
    int page = ScrollBarFix::kFirstPage;
    // Doubles as the component's state: set while the notice is still to come, empty once it has
    // been woken.
    Handle<GameObject> shown;

    void LateUpdate() override {
        if (!shown) return;
        // Without a pager nothing is woken. The test is for equality with the page's position and
        // runs every frame, so it does not matter how the pager got there.
        if (!pager || pager->positionIndex != page) return;
        shown->SetActive(true);
        // Dropping the handle makes this happen once; later visits leave at the first line, and
        // whatever hides the object again is not undone here.
        shown = Handle<GameObject>();
    }
};

// ---- block cards ----

struct CardParts {
    // Borrowed pointers into the scene, handed back so that the page builders can wire the card
    // up. Nothing here owns or deletes them.
    GameObject* card = nullptr;
    ExpandableButton* expand = nullptr;
    // This and the two pointers after it stay null when the plan names no buy button, as with the
    // easy daily card. Check before using them on a card of unknown plan.
    GameObject* priceGroup = nullptr;
    Text* priceText = nullptr;
    Button* buyButton = nullptr;
    // In level order: index 0 is level 1.
    std::vector<GameObject*> levelButtons;
};

// BuildBonus fills plans by position, so adding, removing or reordering fields here silently
// shifts its values unless those initialisers change as well.
struct CardPlan {
    std::string object;    // "Block_9"
    std::string id;        // "Block9": the prefix of the card's button names
    std::string titleKey;  // the card's title in the localisation table
    int levels = 10;
    bool flower = false;
    std::vector<std::string> icons;  // the objectives group's icons after the question mark
    std::string buyName;             // the buy button; empty: no price group
    bool adBlock = false;
    std::string titleArgument;  // fills the title's "{0}": the block's number
};

// How tall a card's body is when it shows its footer or its level buttons.
float LevelsBodyHeight(int levels) {
    // Rounds up so that a part-filled row still counts: with five to a row, 10 levels take 2 rows
    // and 11 take 3. The 60 added covers the 40 left above the first row by BuildCardBody and 20
    // more below the last.
    const int rows = (levels + kLevelButtonsPerRow - 1) / kLevelButtonsPerRow;
    return static_cast<float>(rows) * kLevelButtonStep + 60;
}

// The card's open and close: its body mask and the card itself grow or shrink together.
AnimatorTween BodyTween(GameObject& card, GameObject& mask, float to) {
    // The closures are kept by the animator, so they hold handles and check them at every step; a
    // card destroyed in mid-movement is then simply skipped.
    Handle<RectTransform> cardRect(RectTransform::Of(card));
    Handle<RectTransform> maskRect(RectTransform::Of(mask));
    AnimatorTween tween;
    tween.duration = kCardExpandSeconds;
    tween.ease = EaseInOut;
    tween.begin = [cardRect, maskRect, to]() -> std::function<void(float)> {
        // The starting height is read when the tween begins and not when the card is built. A card
        // closed while still opening thus goes on from the height it has reached instead of
        // jumping.
        const float from = maskRect ? maskRect->sizeDelta().y : 0;
        return [cardRect, maskRect, from, to](float t) {
            const float h = from + (to - from) * t;
            if (maskRect) maskRect->SetSizeDelta({kCardWidth, h});
            // The card stays exactly one header taller than its body. From 0 to 400 at t 0.25 the
            // body is 100 high and the card is the header plus 100; CardColumn reads that height
            // to place the cards below.
            if (cardRect) cardRect->SetSizeDelta({kCardWidth, kCardHeaderHeight + h});
        };
    };
    return tween;
}

// The objectives group: the secret's question mark, then one icon per rule the block asks for.
void BuildObjectives(GameObject& header, const std::vector<std::string>& icons) {
    GameObject* objectives = Widget(header, "levelBlock_Objectives", {420, 80}, {-40, -40});
    Picture(*Widget(*objectives, "SecretFlower_QuestionMark", {70, 70}, {-175, 0}),
            "ui/icon_secret", kLockedIconColor, Touches::PassThrough);
    // Icons stand 85 apart from x -90, so four of them end at 165 and fit the group's 420 width.
    // An empty name still gets a slot, "Objective_3" for the third, drawn with the "none" picture,
    // so that the icons after it keep their places.
    for (size_t k = 0; k < icons.size(); ++k) {
        const std::string& icon = icons[k];
        GameObject* slot =
            Widget(*objectives, icon.empty() ? "Objective_" + std::to_string(k + 1) : icon,
                   {70, 70}, {-90 + 85.0f * static_cast<float>(k), 0});
        Picture(*slot, "ui/icon_" + (icon.empty() ? std::string("none") : icon), kLockedIconColor,
                Touches::PassThrough);
    }
}

// The block's secret flower: its background, four petals, the full flower and the outline.
void BuildSecretFlower(GameObject& header) {
    // The layers are created back to front, with the outline last so that it lies over the petals.
    // Background and outline start shown, petals and full flower hidden. No art is named here; the
    // pictures start blank, and the campaign's sprites are listed in UnlockBlocks::allFlowers.
    GameObject* flower = Widget(header, "SecretFlower", {150, 150}, {380, 0});
    Picture(*Widget(*flower, "SecretFlower_BG", {150, 150}), "", Color::white(),
            Touches::PassThrough);
    for (int k = 1; k <= 4; ++k)
        Picture(*Widget(*flower, "SecretFlower_" + std::to_string(k), {150, 150}, {}, false), "",
                Color::white(), Touches::PassThrough);
    Picture(*Widget(*flower, "SecretFlower_FullColor", {150, 150}, {}, false), "", Color::white(),
            Touches::PassThrough);
    Picture(*Widget(*flower, "SecretFlower_Outline", {150, 150}), "", Color::white(),
            Touches::PassThrough);
}

// The header: the tap that opens the card, its title and size, objectives, flower and progress.
ExpandableButton* BuildCardHeader(GameObject& card, const CardPlan& plan) {
    GameObject* header =
        Widget(card, "Expand_Button", {kCardWidth, kCardHeaderHeight}, {}, kTopEdge);
    Picture(*header, "ui/card_header_locked");
    auto* expand = header->AddComponent<ExpandableButton>();
    // The component sits on the header but acts on the whole card. Its bodyMask is still unset
    // when this function returns, because the body does not exist yet; BuildCard fills it in.
    expand->levelBlock = &card;
    expand->adBlock = plan.adBlock;
    expand->moveLockSeconds = kCardMoveLockSeconds;
    // A see-through button as large as the header takes the tap, so a touch anywhere on the header
    // opens or closes the card. The texts and icons are created after it and lie above it.
    Button* tap = MakeButton(*header, plan.id + "_Header", {kCardWidth, kCardHeaderHeight}, {}, "");
    tap->targetGraphic->color = kClear;
    OnClick(*tap, expand, &ExpandableButton::OnExpandClick);
    Text* title = Label(*header, "TitleText", "", 52, kTextColour, {520, 70}, {-200, 60});
    LocaliseLabel(*title, plan.titleKey, plan.titleArgument);
    Label(*header, "BlockSizeText", "", 44, kTextColour, {220, 60}, {-360, -40});
    BuildObjectives(*header, plan.icons);
    if (plan.flower) BuildSecretFlower(*header);

    // Starts hidden, with "0/10" as the text for a card of ten levels and its check mark hidden
    // inside it. MenuDriver's dump reports both.
    GameObject* progress = Widget(*header, "levelBlock_Progress", {260, 90}, {300, -60}, false);
    Label(*progress, "progressText", "0/" + FormatInt(plan.levels), 46, kTextColour, {200, 80},
          {-30, 0});
    Picture(*Widget(*progress, "CompletedCheckMark", {70, 70}, {100, 0}, false), "ui/check_mark",
            Color::white(), Touches::PassThrough);
    return expand;
}

// The price group with its buy button, drawn over the header.
void BuildPriceGroup(GameObject& card, const std::string& buyName, CardParts& parts) {
    // A child of the card and not of the header, placed from the card's top edge so that the card
    // can grow downwards without moving it. Created after the header, it lies above the header's
    // tap, so touching the price buys instead of opening the card.
    GameObject* price = Widget(card, "Price_GRP", {260, 110}, {330, -110}, kTopEdge);
    Picture(*price, "ui/price_tag", Color::white(), Touches::PassThrough);
    parts.priceGroup = price;
    parts.priceText = Label(*price, "PriceText", "", 48, kTextColour, {160, 90}, {30, 0});
    // The tag's picture lets touches through and this invisible button of the same size takes
    // them. The price text stays empty until a purchase component is given it.
    parts.buyButton = MakeButton(*price, buyName, {260, 110}, {}, "");
    parts.buyButton->targetGraphic->color = kClear;
}

// The body under its mask: the level buttons, and the footer a locked card shows when it is
// opened.
GameObject* BuildCardBody(GameObject& card, const CardPlan& plan, CardParts& parts) {
    // Starts with no height and switched off, which is the collapsed state that the tween to 0
    // returns to. The width is fixed; the animation changes only the height.
    GameObject* body =
        Widget(card, "BodyMask", {kCardWidth, 0}, {0, -kCardHeaderHeight}, kTopEdge, false);
    // The mask cuts the grid and the footer off at the body's present height, so both can be built
    // at full size once and are uncovered as the card opens.
    body->AddComponent<Mask>()->showMaskGraphic = false;
    Picture(*body, "", kCardColour);
    GameObject* grid =
        Widget(*body, "LevelGrid", {kCardWidth, LevelsBodyHeight(plan.levels)}, {}, kTopEdge);
    for (int l = 1; l <= plan.levels; ++l) {
        // Levels run along the rows from the top left. With five to a row, level 7 falls in row 1,
        // column 1, one step left of the middle, since column 2 is the centre.
        const int row = (l - 1) / kLevelButtonsPerRow, column = (l - 1) % kLevelButtonsPerRow;
        const Vector2 at{(static_cast<float>(column) - 2) * kLevelButtonStep,
                         -40 - kLevelButtonSize / 2 - static_cast<float>(row) * kLevelButtonStep};
        // The position worked out above is the button's centre, but a widget on the top edge is
        // placed by its top, so half a button is added back. The first row's tops thus lie 40
        // below the body's top edge.
        GameObject* b = Widget(*grid, plan.id + "_LevelButton_" + std::to_string(l),
                               {kLevelButtonSize, kLevelButtonSize},
                               {at.x, at.y + kLevelButtonSize / 2}, kTopEdge);
        auto* button = b->AddComponent<Button>();
        button->targetGraphic =
            Picture(*b, "ui/level_button", Color::white(), Touches::PassThrough);
        // A new button takes no clicks until something switches it on, so a card cannot start a
        // level just because it has been built.
        button->SetInteractable(false);
        b->AddComponent<EventTrigger>();
        b->AddComponent<PropogateDrag>();
        b->AddComponent<PropogateDragVertical>();
        Label(*b, "Number", FormatInt(l), 56, kTextColour, {kLevelButtonSize, kLevelButtonSize});
        Picture(*Widget(*b, "secret", {50, 50}, {55, 55}, false), "ui/secret_marker",
                Color::white(), Touches::PassThrough);
        parts.levelButtons.push_back(b);
    }
    // Hangs from the same edge as the grid and therefore covers the grid's upper part while it is
    // active.
    GameObject* footer = Widget(*body, "Footer", {kCardWidth, kCardFooterHeight}, {}, kTopEdge);
    Picture(*footer, "ui/card_footer", kFooterColour, Touches::PassThrough);
    Label(*footer, "UnlockText", "", 44, kTextColour, {kCardWidth - 80, kCardFooterHeight - 30});
    return body;
}

// Builds header, price group and body in that order, which is also their drawing order, then
// teaches the animator the card's three heights. The caller still has to add the purchase
// component that gives the price group its meaning.
CardParts BuildCard(GameObject& list, const CardPlan& plan) {
    CardParts parts;
    GameObject* card = Widget(list, plan.object, {kCardWidth, kCardHeaderHeight}, {}, kTopEdge);
    parts.card = card;
    Picture(*card, "ui/card_body", kCardColour);
    // One FillOutButtons sits on the card's root, above both the header and the level buttons.
    card->AddComponent<FillOutButtons>();
    ExpandableButton* expand = BuildCardHeader(*card, plan);
    parts.expand = expand;
    if (!plan.buyName.empty()) BuildPriceGroup(*card, plan.buyName, parts);
    GameObject* body = BuildCardBody(*card, plan, parts);
    // Closes the loop left open by BuildCardHeader; the expand button needs the body it is to
    // open.
    expand->bodyMask = body;

    auto* animator = card->AddComponent<Animator>();
    // The expand parameter selects the height: nothing when collapsed, the footer's height for a
    // locked card, the whole grid for an open one. A new state needs a tween of its own here, or
    // the card will not change size for it.
    animator->OnInteger(ExpandableButton::kExpandParameter, ExpandableButton::kCollapsed,
                        BodyTween(*card, *body, 0));
    animator->OnInteger(ExpandableButton::kExpandParameter, ExpandableButton::kExpandedLocked,
                        BodyTween(*card, *body, kCardFooterHeight));
    animator->OnInteger(ExpandableButton::kExpandParameter, ExpandableButton::kExpandedOpen,
                        BodyTween(*card, *body, LevelsBodyHeight(plan.levels)));
    return parts;
}

// ---- pages ----

struct ListParts {
    GameObject* page = nullptr;
    ScrollBarFix* view = nullptr;
    GameObject* content = nullptr;
    Scrollbar* scrollbar = nullptr;
    ScrollClickPrevention* guard = nullptr;
};

// One page of the pager with a vertical list inside. The name is the prefix of its objects, so
// "Bonus" gives "BonusPage", "BonusList", "BonusContent" and "BonusScrollbar". x is the page's
// place in the strip, which has to match the pager's anchors.
ListParts BuildList(GameObject& pages, const std::string& name, float x) {
    ListParts l;
    l.page = Widget(pages, name + "Page", {kScreenWidth, kPageHeight}, {x, 0});
    GameObject* list = FillParent(*l.page, name + "List");
    // Invisible, but unlike most pictures here it is not told to let touches through, so a drag
    // that begins between two cards still lands on the list. It also gives the mask its shape.
    Picture(*list, "", kClear);
    list->AddComponent<Mask>()->showMaskGraphic = false;
    // Starts one page tall. On the campaign and bonus pages CardColumn takes over its size; the
    // profile page gets no CardColumn.
    l.content = Widget(*list, name + "Content", {kScreenWidth, kPageHeight}, {}, kTopEdge);
    // The scroll bar stands against the list's right edge.
    GameObject* bar = Widget(*list, name + "Scrollbar", {16, kPageHeight}, {-12, 0},
                             Anchoring{.anchor = {1, 0.5f}});
    l.scrollbar = bar->AddComponent<Scrollbar>();
    l.scrollbar->direction = Scrollbar::Direction::BottomToTop;
    GameObject* handle = FillParent(*bar, "Handle");
    Picture(*handle, "ui/scroll_handle", Color{0, 0, 0, 0.2f}, Touches::PassThrough);
    l.scrollbar->handleRect = RectTransform::Of(*handle);
    l.guard = bar->AddComponent<ScrollClickPrevention>();
    l.guard->scrollThreshold = kListScrollThreshold;

    // The same class as the pager, set to move vertically. DumpMenu therefore has to ask IsPager
    // to tell them apart.
    l.view = list->AddComponent<ScrollBarFix>();
    l.view->content = RectTransform::Of(*l.content);
    l.view->horizontal = false;
    l.view->vertical = true;
    l.view->SetVerticalScrollbar(l.scrollbar);
    l.view->flickThreshold = kPageFlickThreshold;
    l.view->pageMoveSeconds = kPageMoveSeconds;
    // The guard was created with the bar, before the view existed, so its link to the view can be
    // made only here.
    l.guard->swipingRect = l.view;
    list->AddComponent<MainSrollListMechanics>()->scrollbar = l.scrollbar;
    return l;
}

// ---- the campaign and bonus pages ----

std::vector<std::string> IconNames(const std::array<std::string, 4>& kinds) {
    // Turns the rule names of the block table into the names of icons and objects. The green house
    // goes by "BlueHouse", as it does among the theme preview's keys; keep the two in step. Any
    // other kind becomes an empty name, which BuildObjectives draws as an empty slot, so there are
    // four results every time.
    std::vector<std::string> names;
    for (const std::string& k : kinds)
        names.push_back(k == "red"      ? "RedHouse"
                        : k == "green"  ? "BlueHouse"
                        : k == "orange" ? "Water"
                        : k == "key"    ? "Key"
                                        : "");
    return names;
}

struct CampaignParts {
    UnlockBlocks* blocks = nullptr;
    // In block order: cards[b - 1] is block b, which the tutorial relies on to find its card.
    std::vector<CardParts> cards;
};

// Makes the campaign list. The pager is the sideways scroll around the pages and list.view the
// vertical one inside this page; TriggerFillButtons gets both, and swapping them would mix up the
// two directions.
CampaignParts BuildCampaign(const ListParts& list, ScrollRect* pager, CoinTotal* bank) {
    CampaignParts c;
    auto* fill = list.content->AddComponent<TriggerFillButtons>();
    fill->scrollPrevent = list.guard;
    fill->scrollView = pager;
    fill->scrollViewVertical = list.view;
    fill->bank = bank;
    c.blocks = list.content->AddComponent<UnlockBlocks>();
    c.blocks->scrollClickPrevention = list.guard;
    c.blocks->unlockedSprite.key = "ui/card_header_open";
    c.blocks->red.key = "ui/icon_red";
    c.blocks->green.key = "ui/icon_green";
    c.blocks->orange.key = "ui/icon_orange";
    c.blocks->key.key = "ui/icon_key";
    // The order of these names is the order of the sprites in allFlowers. With eight to a block,
    // part p of block b is at (b - 1) * 8 + p, so petal_1 of block 3 is at 17. Reordering them
    // shows the wrong art without any error.
    static const char* kFlowerParts[UnlockBlocks::kFlowerSpritesPerBlock] = {
        "background", "petal_1", "petal_2",      "petal_3",
        "petal_4",    "full",    "outline_open", "outline_locked"};
    for (int b = 1; b <= UnlockBlocks::kBlockCount; ++b) {
        for (const char* part : kFlowerParts)
            c.blocks->allFlowers.push_back(Sprite{"ui/flower_" + TwoDigits(b) + "_" + part});
        CardPlan plan;
        plan.object = "Block_" + std::to_string(b);
        plan.id = "Block" + std::to_string(b);
        plan.titleKey = "campaignMenu_block";
        plan.titleArgument = std::to_string(b);
        plan.levels = LevelManager::LevelsInBlock(0, b);
        plan.flower = true;
        // Blocks count from 1 and the table from 0.
        plan.icons = IconNames(UnlockBlocks::kBlockObjectives[static_cast<size_t>(b - 1)]);
        plan.buyName = "BuyBlock_" + std::to_string(b);
        CardParts card = BuildCard(*list.content, plan);
        // Safe to use without a check because the plan above gives every block a buy name, and
        // that is what makes BuildCard create the price group.
        auto* purchase = card.priceGroup->AddComponent<PurchaseBlock>();
        purchase->priceText = card.priceText;
        OnClick(*card.buyButton, purchase, &PurchaseBlock::OnBlockPriceClick);
        // Filled in step with the flower sprites, so index b - 1 means block b in both.
        c.blocks->blockButtons.push_back(card.card);
        c.cards.push_back(card);
    }
    // Added once the cards are in place, so its first layout already finds them.
    list.content->AddComponent<CardColumn>();
    return c;
}

struct BonusParts {
    DailyPuzzles* dailies = nullptr;
};

// Builds the rows in the order they appear on the page, because CardColumn stacks children as they
// were created: date, easy card, hard card, extra card, notice. Moving a block of code here moves
// it on the screen.
BonusParts BuildBonus(const ListParts& list, ScrollRect* pager, CoinTotal* bank) {
    BonusParts parts;
    auto* fill = list.content->AddComponent<TriggerFillButtons>();
    fill->scrollPrevent = list.guard;
    fill->scrollView = pager;
    fill->scrollViewVertical = list.view;
    fill->bank = bank;
    auto* dailies = list.content->AddComponent<DailyPuzzles>();
    parts.dailies = dailies;
    dailies->unlockedSprite.key = "ui/card_header_open";
    dailies->lockedSprite.key = "ui/card_header_locked";
    dailies->lockedSprite_Ad.key = "ui/card_header_locked_video";

    // As wide as a card and with a height of its own, so the column can treat it as one more row.
    GameObject* date = Widget(*list.content, "DateRow", {kCardWidth, 100}, {}, kTopEdge);
    dailies->dateText = Label(*date, "DateText", "", 48, kTextColour, {kCardWidth, 100});

    const std::vector<std::string> allRules = {"RedHouse", "BlueHouse", "Water", "Key"};
    // The empty buy name means no price group is built, so this card's price pointers are null and
    // only the card itself is taken from the result.
    CardPlan easy{"Daily_Easy",
                  "DailyEasy",
                  "bonusMenu_dailyEasy",
                  DailyPuzzles::kLevelsPerDailyCard,
                  false,
                  allRules,
                  "",
                  false,
                  ""};
    dailies->dailyPuzzle_BlockButtons.push_back(BuildCard(*list.content, easy).card);

    // The hard card opens for the day by a watched video; the advert component that sits on
    // its buy button binds that button.
    CardPlan hard{"Daily_Hard",
                  "DailyHard",
                  "bonusMenu_dailyHard",
                  DailyPuzzles::kLevelsPerDailyCard,
                  false,
                  allRules,
                  "DailyHard_Unlock",
                  true,
                  ""};
    // Its adBlock flag reaches the expand button through the plan, and its buy name gives it the
    // price group that the next lines depend on.
    CardParts hardCard = BuildCard(*list.content, hard);
    auto* hardPurchase = hardCard.priceGroup->AddComponent<PurchaseDailyBlock>();
    hardPurchase->priceText = hardCard.priceText;
    // The order matters to whoever reads the list: index 0 is the easy card, index 1 the hard one.
    dailies->dailyPuzzle_BlockButtons.push_back(hardCard.card);
    // Has to follow BuildCard, since it works with the price button already on the card and puts a
    // second button into its footer.
    help_interface::AttachHardBlockAdverts(*hardCard.card);

    CardPlan extra{"Extra_1", "Extra",  "bonusMenu_extra", DailyPuzzles::kExtraLevels,
                   false,     allRules, "BuyExtra",        false,
                   ""};
    CardParts extraCard = BuildCard(*list.content, extra);
    auto* extraPurchase = extraCard.priceGroup->AddComponent<PurchaseExtraBlock>();
    extraPurchase->priceText = extraCard.priceText;
    // Here the price button is bound directly to the purchase, unlike the hard card's.
    OnClick(*extraCard.buyButton, extraPurchase, &PurchaseExtraBlock::OnBlockPriceClick);
    dailies->extras_BlockButtons.push_back(extraCard.card);

    // A notice that slides in once, on the player's first visit of the page, and away again.
    GameObject* notice = Widget(*list.content, "NoticeRow", {kCardWidth, 90}, {}, kTopEdge);
    // The text waits inactive one screen width to the right of its row.
    Text* noticeText = LocalisedLabel(*notice, "NoticeText", "bonusMenu_notice", 40, kTextColour,
                                      {kCardWidth, 90}, {kScreenWidth, 0}, false);
    // The waker sits on the row, which stays active, and not on the text, which is off and would
    // get no updates of its own. Its page is left at the default, kFirstPage, so that must remain
    // the bonus page's position.
    auto* wake = notice->AddComponent<ShowOnFirstVisit>();
    // A pager of another class gives null here, and then the notice stays hidden.
    wake->pager = dynamic_cast<ScrollBarFix*>(pager);
    wake->shown = noticeText->gameObject();
    auto* slide = noticeText->gameObject()->AddComponent<SwipeText>();
    slide->textMoveTime = 0.6f;
    slide->holdTimer = 3;
    slide->easeCurve = EaseInOut;

    list.content->AddComponent<CardColumn>();
    return parts;
}

// ---- the daily reward ----

Prefab RewardFlower(const std::string& art) {
    // The art's name is copied into the closure because the flower is built later, when the prefab
    // is used, and the caller's string may be gone by then.
    return Prefab{"RewardFlower", [art](GameObject& root) {
                      auto* rt = RectTransform::Of(root);
                      rt->SetSizeDelta({70, 70});
                      Picture(root, art, Color::white(), Touches::PassThrough);
                      auto* animator = root.AddComponent<Animator>();
                      // On the reverse trigger the flower shrinks to nothing in x and y within 0.3
                      // seconds. The object itself is left in place, so removing it is up to the
                      // one that fired the trigger.
                      animator->OnTrigger(
                          DailyReward::kReverseTrigger,
                          AnimatorTween::LocalScale(root.transform(), Vector3{0, 0, 1}, 0.3f));
                  }};
}

// Builds the reward panel inside the given parent. The alert sign belongs to the top bar and the
// bank to the scene; both are passed in, and the DailyReward component ties them to the button,
// the flower bed and the timer made here.
DailyReward* BuildDailyReward(GameObject& parent, GameObject* alertSign, CoinTotal* bank) {
    GameObject* holder = Widget(parent, "DailyReward", {860, 900}, {0, 0});
    auto* reward = holder->AddComponent<DailyReward>();
    LocalisedLabel(*holder, "DailyRewardTitle", "storeMenu_dailyReward", 52, kTextColour, {800, 90},
                   {0, 390});

    GameObject* bed = Widget(*holder, "FlowerBed", {800, 400}, {0, 150});
    // Rounds up so that a part-filled last row gets its place.
    const int rows = (kRewardFlowerSlots + kRewardFlowerColumns - 1) / kRewardFlowerColumns;
    for (int s = 0; s < kRewardFlowerSlots; ++s) {
        // Slots fill row by row from the top left, centred on the bed and 78 apart. With five
        // columns x runs from -156 to 156, and with three rows y is 78, 0 and -78. The slots are
        // 70 wide, which leaves 8 between them.
        const int row = s / kRewardFlowerColumns, column = s % kRewardFlowerColumns;
        Widget(*bed, "FlowerSlot_" + std::to_string(s + 1), {70, 70},
               {(static_cast<float>(column) - (kRewardFlowerColumns - 1) / 2.0f) * 78,
                (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * 78});
    }
    reward->flowerDisplayGroup = bed;
    // Index 0 is the plain flower. The loop below puts art number 2 at index 1 and so on up to
    // number 21 at index 20, so the index is one less than the number in the art's name.
    reward->flowerDisplayFlowers.push_back(RewardFlower("ui/rewardflower_plain"));
    for (int b = 0; b < 20; ++b)
        reward->flowerDisplayFlowers.push_back(RewardFlower("ui/rewardflower_" + TwoDigits(b + 2)));
    reward->popEffect =
        Prefab{"FlowerPop", [](GameObject& root) {
                   // Larger than the 70 of a flower, so the burst shows around the edge of the one
                   // it covers.
                   RectTransform::Of(root)->SetSizeDelta({90, 90});
                   Picture(root, "ui/flower_pop", Color::white(), Touches::PassThrough);
               }};

    Button* button =
        MakeButton(*holder, "FreeCoinsButton", {560, 200}, {0, -180}, "ui/reward_button_active");
    reward->timerButton = button;
    reward->rewardText =
        Label(*button->gameObject(), "RewardText", "", 64, kTextColour, {300, 90}, {0, 35});
    reward->timer_text =
        Label(*button->gameObject(), "TimerText", "", 44, kTextColour, {500, 70}, {0, -50});
    OnClick(*button, reward, &DailyReward::rewardClicked);
    GameObject* border = Widget(*holder, "FooterBorder", {620, 40}, {0, -300});
    Picture(*border, "ui/reward_footer_active", Color::white(), Touches::PassThrough);
    reward->footerBorder = border;
    GameObject* shadow = Widget(*holder, "ButtonShadow", {580, 40}, {0, -290});
    Picture(*shadow, "ui/reward_shadow", Color{0, 0, 0, 0.3f}, Touches::PassThrough);
    reward->buttonShadow = shadow;
    GameObject* sparks = Widget(*holder, "Sparks", {640, 260}, {0, -180});
    Picture(*sparks, "ui/reward_sparks", Color::white(), Touches::PassThrough);
    reward->sparks = sparks;
    reward->activeButton.key = "ui/reward_button_active";
    reward->inactiveButton.key = "ui/reward_button_waiting";
    reward->activeFooterBorderSprite.key = "ui/reward_footer_active";
    reward->inactiveFooterBorderSprite.key = "ui/reward_footer_waiting";
    reward->alertImg = alertSign;
    reward->coinTotal = bank;

    // A period given in the run's options replaces the game's own waiting time, split up for the
    // three fields: 3725 seconds become 1 hour, 2 minutes and 5 seconds. Hours are not cut at a
    // day, so 90000 seconds give 25.
    if (const std::optional<int> period = GameOptions::Running().rewardPeriodSeconds) {
        const int s = *period;
        reward->hours = s / 3600;
        reward->minutes = s / 60 % 60;
        reward->seconds = s % 60;
    } else {
        reward->hours = kRewardHours;
        reward->minutes = kRewardMinutes;
        reward->seconds = kRewardSeconds;
    }
    reward->RewardToEarn = kRewardBase;
    reward->bonusPerFlower = kRewardBonusPerFlower;
    reward->alertDelaySeconds = kRewardAlertDelaySeconds;
    reward->slotStepSeconds = kRewardSlotStepSeconds;
    reward->flowerRemovalSeconds = kRewardFlowerRemovalSeconds;
    reward->readyTextColor = kRewardReadyTextColor;
    reward->waitingTextColor = kRewardWaitingTextColor;
    return reward;
}

// ---- the themes panel ----

// A theme preview board: a small 5 x 4 board of the theme's own pieces, drawn as the board is,
// and a fair one: a road from the start over a bridge to the end, clear of the squares that
// the water, the red house and the green house close (two of which show their hint tree).
constexpr int kPreviewCols = 5, kPreviewRows = 4;
// Five by four cells of this size make 450 by 360, which fits the 600 by 450 preview object.
constexpr float kPreviewCell = 90;

// Lays the pieces out as blank pictures that carry only a key. Which theme they show is settled by
// the lookup component on each, so the board is built once and serves the whole catalogue.
void BuildPreviewBoard(GameObject& preview) {
    constexpr int kCols = kPreviewCols, kRows = kPreviewRows;
    constexpr float kCell = kPreviewCell;
    // The centre of a cell, with the board's middle at the origin and y upwards: (0, 0) is at
    // (-180, -135) and (4, 3) at (180, 135).
    auto at = [](int x, int y) {
        return Vector2{(static_cast<float>(x) - (kCols - 1) / 2.0f) * kCell,
                       (static_cast<float>(y) - (kRows - 1) / 2.0f) * kCell};
    };
    // Varies the three grass tiles so that neighbours differ: the lowest row reads 1, 2, 3, 1, 2
    // and the one above it 3, 1, 2, 3, 1.
    auto grass = [](int x, int y) { return (x + 2 * y) % 3 + 1; };
    // Keys such as "Grass1" or "Dirt" are used several times, so a running number keeps the object
    // names apart.
    int made = 0;
    auto piece = [&](const std::string& key, int x, int y,
                     Vector2 size = {kPreviewCell, kPreviewCell}, Vector2 offset = {}) {
        GameObject* o = Widget(preview, "Preview_" + key + "_" + std::to_string(made++), size,
                               at(x, y) + offset);
        Picture(*o, "", Color::white(), Touches::PassThrough);
        o->AddComponent<ThemePreviewLookup>()->key = key;
    };
    // Back to front, as on the board: the earth under the lowest row, the ground, its rim
    // along the top, then the water, the road and the pieces, upper rows first.
    for (int x = 0; x < kCols; ++x) piece("Dirt", x, 0);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) piece("Grass" + std::to_string(grass(x, y)), x, y);
    // Asks for the same tile number as the ground in the top row, so that rim and grass match. The
    // 3 is that row, kRows - 1, and has to follow any change of the row count.
    for (int x = 0; x < kCols; ++x) piece("Trim_G" + std::to_string(grass(x, kRows - 1)), x, 3);
    piece("Water", 1, 1);
    // The road runs from (0, 1) to the right, crosses the water at (1, 1) on the bridge, turns up
    // at (3, 1) and ends at (3, 3). The water was placed just before, so the bridge lies over it.
    piece("StartRoad", 0, 1);
    piece("HorizontalBridge", 1, 1);
    piece("HorizontalRoad", 2, 1);
    piece("TurnUpRoad", 3, 1);
    piece("VerticalRoad", 3, 2);
    piece("EndRoad", 3, 3);
    // Debris is 27 units wide and shifted off its cell's centre so that it looks scattered.
    const Vector2 small{kCell * 0.3f, kCell * 0.3f};
    piece("Debri1", 0, 0, small, {-20, -15});
    piece("Debri2", 2, 0, small, {18, 10});
    piece("Debri3", 4, 3, small, {-15, 18});
    piece("Tree1", 0, 3);
    piece("BlueHouse", 1, 3);
    piece("Tree2", 2, 3);
    // The signs share their cells with the two ends of the road and must come after them, or the
    // road would cover them.
    piece("End", 3, 3);
    piece("Start", 0, 1);
    piece("RedHouse", 4, 1);
}

// The art of each preview key, as the theme catalogue names its pieces.
const char* PreviewPiece(const std::string& key) {
    // The left names are the keys of the preview pieces, the right ones the art inside a theme's
    // folder. A new preview key needs a row here. "BlueHouse" shows the green house's art.
    static const std::pair<const char*, const char*> pieces[] = {
        {"Grass1", "grass1"},
        {"Grass2", "grass2"},
        {"Grass3", "grass3"},
        {"Dirt", "dirt"},
        {"Start", "start_sign"},
        {"StartRoad", "road/start_middle"},
        {"End", "end_sign_full"},
        {"EndRoad", "road/bottom_middle"},
        {"RedHouse", "house_red"},
        {"BlueHouse", "house_green"},
        {"Water", "water"},
        {"Tree1", "tree1"},
        {"Tree2", "tree2"},
        {"HorizontalRoad", "road/horizontal"},
        {"HorizontalBridge", "bridge/horizontal"},
        {"TurnUpRoad", "road/top_left"},
        {"VerticalRoad", "road/vertical"},
        {"TurnRightRoad", "road/bottom_right"},
        {"Trim_G1", "grass1_trim"},
        {"Trim_G2", "grass2_trim"},
        {"Trim_G3", "grass3_trim"},
        {"Debri1", "debris/pebble"},
        {"Debri2", "debris/tuft"},
        {"Debri3", "debris/flower"},
    };
    for (const auto& [k, piece] : pieces)
        if (key == k) return piece;
    // An unlisted key gives an empty name, and BuildThemePreview then asks for a path that ends at
    // the theme's folder.
    return "";
}

struct ThemesParts {
    ThemesButtonCommand* command = nullptr;
    ThemesSwipeMenu* carousel = nullptr;
};

// The top bar's themes button with its alert sign and glow.
struct ThemesButtonParts {
    Button* button = nullptr;
    GameObject* alert = nullptr;
    GameObject* alertEffect = nullptr;
};

// The sign sits at the button's upper right corner and the glow, 160 against the button's 130,
// reaches beyond its edge and starts hidden. Both let touches through, so a tap on them still
// presses the button.
ThemesButtonParts BuildThemesButton(GameObject& topBar, Vector2 buttonAt) {
    ThemesButtonParts parts;
    parts.button = MakeButton(topBar, "Themes_Button", {130, 130}, buttonAt, "ui/topbar_themes");
    parts.alert = Widget(*parts.button->gameObject(), "ThemesAlertSign", {56, 56}, {48, 48});
    Picture(*parts.alert, "ui/alert_badge", Color::white(), Touches::PassThrough);
    parts.alertEffect =
        Widget(*parts.button->gameObject(), "ThemesAlertEffect", {160, 160}, {}, false);
    Picture(*parts.alertEffect, "ui/alert_glow", Color{1, 0.9f, 0.5f, 0.6f}, Touches::PassThrough);
    return parts;
}

// The carousel's masked view, its sliding content, wide enough for `count` themes, and the
// scroll bar under it.
struct CarouselParts {
    GameObject* content = nullptr;
    Scrollbar* bar = nullptr;
};

CarouselParts BuildCarouselView(GameObject& panel, int count) {
    CarouselParts parts;
    GameObject* view = Widget(panel, "ThemesCarousel", {kThemeCarouselWidth, 320}, {0, 360});
    Picture(*view, "", kClear);
    view->AddComponent<Mask>()->showMaskGraphic = false;
    // One view's width plus a step for each theme after the first, so the content can slide by
    // exactly as many steps as it takes to bring the last theme to the middle. Three themes give
    // two steps of travel.
    const float contentWidth =
        kThemeCarouselWidth + kThemeButtonStep * static_cast<float>(count - 1);
    parts.content = Widget(*view, "ThemesCarouselContent", {contentWidth, 320}, {0, 0}, kLeftEdge);
    auto* scroll = view->AddComponent<ScrollBarFixInside>();
    scroll->content = RectTransform::Of(*parts.content);
    scroll->horizontal = true;
    scroll->vertical = false;
    // The content does not coast on after a drag.
    scroll->inertia = false;
    GameObject* barObject = Widget(panel, "ThemesScrollbar", {kThemeCarouselWidth, 12}, {0, 180});
    parts.bar = barObject->AddComponent<Scrollbar>();
    parts.bar->direction = Scrollbar::Direction::LeftToRight;
    // The carousel logic is later given this same bar, so moving the bar and moving the content
    // stay one thing.
    scroll->SetHorizontalScrollbar(parts.bar);
    return parts;
}

// One button per theme of the catalogue, with its price and name, and the theme's entry in the
// menu.
void BuildThemeButtons(GameObject& content, const std::vector<ThemeInfo>& table,
                       ThemeMenuMechanics& menu, GameObject* hand) {
    // The index i ties four things together: the catalogue row, the entry in menu.themes, the
    // entry in themeSwipeButtons and the button's buttonIndex. Skipping a theme in this loop would
    // shift those after it.
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const ThemeInfo& info = table[static_cast<size_t>(i)];
        Theme theme;
        theme.name = info.name;
        theme.price = info.price;
        theme.sprite_buy.key = "ui/theme_" + info.folder + "_buy";
        theme.sprite_owned.key = "ui/theme_" + info.folder + "_owned";
        theme.sprite_selected.key = "ui/theme_" + info.folder + "_selected";
        menu.themes.push_back(theme);
        // Placed from the content's left edge, with the first button half a view in. Theme i is
        // therefore centred once the content has slid by i steps, which is what the content width
        // allows for.
        Button* b = Widget(content, "ThemeButton_" + std::to_string(i), {260, 260},
                           {kThemeCarouselWidth / 2 + kThemeButtonStep * static_cast<float>(i), 0},
                           Anchoring{.anchor = {0, 0.5f}})
                        ->AddComponent<Button>();
        // Buttons begin with the picture for buying; the owned and selected ones wait in the
        // theme's entry.
        b->targetGraphic = Picture(*b->gameObject(), theme.sprite_buy.key);
        GameObject* priceLabel = Widget(*b->gameObject(), "PriceLabel", {200, 60}, {0, -100});
        Label(*priceLabel, "PriceText", FormatInt(info.price), 40, kTextColour, {200, 60});
        // The name along the card's top band, in a box wider than the card so that it stays on
        // one line on the cards shown smaller beside the centred one.
        LocalisedLabel(*b->gameObject(), "ThemeName", "themesMenu_name_" + info.folder, 30,
                       kTextColour, {360, 50}, {0, 104});
        auto* swipe = b->gameObject()->AddComponent<SwipeButtonMechanic>();
        swipe->buttonIndex = i;
        swipe->hand = hand;
        OnClick(*b, swipe, &SwipeButtonMechanic::SwipeButtonOnClick);
        menu.themeSwipeButtons.push_back(b->gameObject());
    }
}

// The carousel's arrows; the carousel starts on the first theme, so the left one starts off.
void BuildThemeArrows(GameObject& panel, ThemesSwipeMenu* carousel) {
    Button* left = MakeButton(panel, "ThemesLeftArrow", {110, 110}, {-420, 360}, "ui/arrow_left");
    Button* right = MakeButton(panel, "ThemesRightArrow", {110, 110}, {420, 360}, "ui/arrow_right");
    // Switched off as a button and as a touch target too, so a touch on the faded arrow goes to
    // what lies beneath it.
    left->SetInteractable(false);
    left->targetGraphic->raycastTarget = false;
    carousel->LeftArrow = left;
    carousel->RightArrow = right;
    OnClick(*left, carousel, &ThemesSwipeMenu::LeftArrowOnClick);
    OnClick(*right, carousel, &ThemesSwipeMenu::RightArrowOnClick);
}

// The preview board, holding every preview piece of every theme of the catalogue.
ThemePreviewMechanics* BuildThemePreview(GameObject& panel, const std::vector<ThemeInfo>& table) {
    GameObject* previewObject = Widget(panel, "ThemePreview", {600, 450}, {0, -120});
    auto* preview = previewObject->AddComponent<ThemePreviewMechanics>();
    // Fills one sprite list per key in catalogue order, so the same index picks the same theme in
    // each list. Every key that PreviewKeys returns must have a list, since the result is used
    // unchecked.
    for (const std::string& key : ThemePreviewMechanics::PreviewKeys()) {
        std::vector<Sprite>* list = preview->ListNamed(key);
        for (const ThemeInfo& info : table)
            list->push_back(Sprite::Square("themes/" + info.folder + "/" + PreviewPiece(key)));
    }
    BuildPreviewBoard(*previewObject);
    return preview;
}

// The buy and equip buttons, in one place: the carousel shows the one that applies.
void BuildBuyAndEquip(GameObject& panel, ThemesSwipeMenu* carousel, ThemeMenuMechanics* menu,
                      CoinTotal* bank, ThemesButtonCommand* command, StoreButtonCommand* store) {
    Button* buy = MakeButton(panel, "BuyThemeButton", {420, 140}, {0, -480}, "ui/button_buy");
    Label(*buy->gameObject(), "BuyThemeLabel", "", 52, kTextColour, {380, 120});
    // Buying touches more than equipping does: it needs the bank for the price, plus the themes
    // and store button commands. The equipper below gets along with the carousel and the menu.
    auto* buyer = buy->gameObject()->AddComponent<BuyThemeMechanic>();
    buyer->themeSwipeMenu = carousel;
    buyer->themeMenu = menu;
    buyer->bank = bank;
    buyer->themeButton = command;
    buyer->storeButton = store;
    OnClick(*buy, buyer, &BuyThemeMechanic::BuyThemeOnClick);
    // Both buttons occupy the same place and both are created active, so the carousel has to hold
    // the two objects in order to show one and hide the other.
    carousel->buyButton = buy->gameObject();

    Button* equip = MakeButton(panel, "EquipThemeButton", {420, 140}, {0, -480}, "ui/button_equip");
    Label(*equip->gameObject(), "EquipThemeLabel", "", 52, kTextColour, {380, 120});
    auto* equipper = equip->gameObject()->AddComponent<EquipThemeMechanic>();
    equipper->themeSwipeMenu = carousel;
    equipper->themeMenu = menu;
    OnClick(*equip, equipper, &EquipThemeMechanic::EquipOnClick);
    carousel->equipButton = equip->gameObject();
}

// Builds the themes drop-down: the button in the top bar, the dimmer and the panel in the
// drop-down layer. One ThemesButtonCommand on the button opens and closes it, and the same bank
// and store command as the rest of the menu serve the buy button.
ThemesParts BuildThemesMenu(GameObject& layer, GameObject& topBar, Vector2 buttonAt,
                            CoinTotal* bank, StoreButtonCommand* store, GameObject* profileSparks) {
    ThemesParts parts;
    ThemesButtonParts themesButton = BuildThemesButton(topBar, buttonAt);

    // Created before the panel, so it darkens what is behind the panel and not the panel itself.
    UIImage* dimmerImage = Dimmer(layer, "Themes_BG_Fade");

    // The panel is built at closedAt, 1870 units above its open place, and AnimateDrop moves it
    // between the two.
    const Vector2 openAt{0, -120}, closedAt{0, 1750};
    GameObject* panel = Widget(layer, "ThemesMenu", {940, 1380}, closedAt);
    Picture(*panel, "ui/panel", Color{0.97f, 0.95f, 0.88f, 1});
    AnimateDrop(*panel, "ThemesDropDown", openAt, closedAt, 0.3f);
    LocalisedLabel(*panel, "ThemesTitle", "themesMenu_title", 64, kTextColour, {700, 120},
                   {0, 600});

    auto* command = themesButton.button->gameObject()->AddComponent<ThemesButtonCommand>();
    command->themesMenu = panel;
    command->themesButton = themesButton.button;
    command->BG_Fade_IMG = dimmerImage;
    command->dimmedAlpha = shell_interface::kDropDownDimmedAlpha;
    command->fadeSeconds = shell_interface::kDropDownFadeSeconds;
    command->AlertSign = themesButton.alert;
    command->AlertEffect = themesButton.alertEffect;
    command->profileSparks = profileSparks;
    OnClick(*themesButton.button, command, &ThemesButtonCommand::ThemesOnClick);
    Button* close = MakeButton(*panel, "ThemesCloseButton", {110, 110}, {395, 615}, "ui/close");
    // The close button lies on the panel but calls the command on the top bar's button, so opening
    // and closing share one state.
    OnClick(*close, command, &ThemesButtonCommand::Themes_Cancel);
    parts.command = command;

    // The carousel: one button per theme of the catalogue.
    const std::vector<ThemeInfo>& table = ThemeTable();
    CarouselParts view = BuildCarouselView(*panel, static_cast<int>(table.size()));

    auto* menu = panel->AddComponent<ThemeMenuMechanics>();
    auto* carousel = panel->AddComponent<ThemesSwipeMenu>();
    parts.carousel = carousel;
    // Menu and carousel refer to each other, so both components have to exist before either is
    // linked.
    menu->themesSwipeMenu = carousel;
    carousel->themesMenu = menu;
    carousel->scrollbar = view.bar;
    carousel->content = view.content;
    carousel->snapSteering = kThemeSnapSteering;
    carousel->scaleSteering = kThemeScaleSteering;
    carousel->centredScale = kThemeCentredScale;
    carousel->otherScale = kThemeOtherScale;
    carousel->moveLockSeconds = kThemeMoveLockSeconds;
    carousel->shortOfCoinsTint = kThemeShortOfCoinsTint;

    GameObject* hand = Widget(*panel, "ThemesHintHand", {150, 150}, {120, 250});
    Picture(*hand, "ui/hand_point", Color::white(), Touches::PassThrough);
    carousel->hand = hand;

    // Comes after the links above, because it fills the menu's lists and hands the hint hand to
    // each button.
    BuildThemeButtons(*view.content, table, *menu, hand);
    BuildThemeArrows(*panel, carousel);
    carousel->themePreview = BuildThemePreview(*panel, table);
    BuildBuyAndEquip(*panel, carousel, menu, bank, command, store);

    auto* handBob = hand->AddComponent<HandBobble4>();
    // The closure stays with the hand, so it goes through a handle and does nothing once the
    // carousel is gone, where a plain pointer would dangle.
    Handle<ThemesSwipeMenu> carouselHandle(carousel);
    handBob->themesSwipeMenu = [carouselHandle] {
        if (carouselHandle) carouselHandle->SwipeThemeMenuToSomethingPurchaseable();
    };
    return parts;
}

// ---- shared instances ----

void AddSharedInstances() {
    // Runs before any widget is built, because other code reaches objects such as GameDataControl
    // and TimeManager through static pointers and not through links made in this scene.
    GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
    // The catalogue is filled as soon as the manager is made, so the manager is not left without
    // themes while the rest is built.
    FillThemeCatalogue(*GameObject::Create("ThemeManager")->AddComponent<ThemeManager>());
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    shell_interface::AddShellObjects();
    help_interface::AddServiceInstances();
    profile_interface::AddProfileSharedInstances();
}

// The camera, the event system and the scroll bars' easing, which the menus find by name.
void AddSceneObjects() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<Camera>();
    // Delivers the touches to the canvas; without it none of the buttons would answer.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("ScrollBarAnimationCurvves")
        ->AddComponent<ScrollBarAnimationCurvves>()
        ->easeCurve = EaseInOut;
}

// The page title with its arrows, child 0 of the menu view.
void BuildTitleBar(GameObject& view) {
    // Hangs directly under the top bar by starting one bar's height below the upper edge. The
    // place as child 0 comes from BuildMenuScene calling this before BuildPager.
    GameObject* titleBar =
        Widget(view, "TitleBar", {kScreenWidth, kTitleBarHeight}, {0, -kTopBarHeight}, kTopEdge);
    auto* title = titleBar->AddComponent<TitleMechanics>();
    // Starts with the campaign's title, which fits the page in the middle of the strip.
    title->titleText =
        LocalisedLabel(*titleBar, "TitleText", "menuTitle_campaign", 64, kTextColour, {700, 120});
    Button* leftArrow = MakeButton(*titleBar, "LeftArrow", {110, 110}, {-440, 0}, "ui/arrow_left");
    Button* rightArrow =
        MakeButton(*titleBar, "RightArrow", {110, 110}, {440, 0}, "ui/arrow_right");
    title->leftArrow = leftArrow;
    title->rightArrow = rightArrow;
    OnClick(*leftArrow, title, &TitleMechanics::LeftArrowOnClick);
    OnClick(*rightArrow, title, &TitleMechanics::RightArrowOnClick);
}

// The pager, child 1 of the menu view, which slides its three pages side by side.
struct PagerParts {
    ScrollBarFix* pager = nullptr;
    GameObject* pages = nullptr;
};

PagerParts BuildPager(GameObject& view) {
    PagerParts parts;
    GameObject* pagerObject =
        Widget(view, ScrollBarFix::kPagerName, {kScreenWidth, kPageHeight}, {0, 0}, kBottomEdge);
    Picture(*pagerObject, "", kClear);
    // The strip is three screens wide and has to stay child 0 of the pager, with the three anchors
    // after it, since those are counted by position.
    parts.pages = Widget(*pagerObject, "Pages", {3 * kScreenWidth, kPageHeight}, {0, 0});
    auto* pager = pagerObject->AddComponent<ScrollBarFix>();
    pager->content = RectTransform::Of(*parts.pages);
    pager->horizontal = true;
    pager->vertical = false;
    // Without inertia and clamped, the strip neither coasts between pages nor leaves its ends.
    pager->inertia = false;
    pager->movementType = ScrollRect::MovementType::Clamped;
    pager->flickThreshold = kPageFlickThreshold;
    pager->pageMoveSeconds = kPageMoveSeconds;
    // Children 1 to 3: where the pages' content stands to show the bonus, campaign and profile
    // page.
    Widget(*pagerObject, "Anchor_Bonus", {0, 0}, {-kBonusPageX, 0});
    Widget(*pagerObject, "Anchor_Campaign", {0, 0}, {0, 0});
    // The sign is turned round because the strip moves against the page: to show a page lying 1000
    // to the right, the strip goes to -1000.
    Widget(*pagerObject, "Anchor_Profile", {0, 0}, {-kProfilePageX, 0});
    parts.pager = pager;
    return parts;
}

// The top bar with the bank; the themes button and the drop-downs join it later.
struct TopBarParts {
    GameObject* topBar = nullptr;
    CoinTotal* bank = nullptr;
};

// Makes the bar and the scene's one bank. The bank is handed to the lists, the themes panel, the
// daily reward and the tutorial, so this must run before those are built.
TopBarParts BuildTopBar(GameObject& canvas) {
    TopBarParts parts;
    parts.topBar = Widget(canvas, "TopBar", {kScreenWidth, kTopBarHeight}, {}, kTopEdge);
    Picture(*parts.topBar, "ui/top_bar", Color{0.35f, 0.55f, 0.3f, 1}, Touches::PassThrough);
    // The bank picture at its own size: stretched taller, its coin would be squashed.
    GameObject* bankObject = Widget(*parts.topBar, "CoinBank", {320, 110}, {330, 0});
    Picture(*bankObject, "ui/bank", Color::white(), Touches::PassThrough);
    auto* bank = bankObject->AddComponent<CoinTotal>();
    SetBankTimings(*bank);
    Text* coins = Label(*bankObject, "CoinsText", "0", 60, Color::white(), {220, 100}, {30, 0});
    // CoinTotal writes the balance through this label, and the menu dump reads it back from there.
    bank->bankText = coins;
    bank->bankEffectPosition = bankObject;
    coins->gameObject()->AddComponent<BlinkingText>();
    parts.bank = bank;
    return parts;
}

// The debug button that finds the next secret, shown with the debug controls.
void BuildSecretFlowerTest(GameObject& bonusContent) {
    Button* secretTest =
        MakeButton(bonusContent, "SecretFlowerTest", {300, 90}, {0, 0}, "ui/debug_button",
                   Color::white(), Anchoring{.anchor = {0.5f, 1}});
    Label(*secretTest->gameObject(), "SecretFlowerTestText", "Next secret", 36, kTextColour,
          {280, 80});
    // The component is put on the button itself while the call's arguments are worked out, and the
    // click is bound to it at once.
    OnClick(*secretTest, secretTest->gameObject()->AddComponent<SecretFlowerTest>(),
            &SecretFlowerTest::SecretFlowerOnClick);
    // While it is off, CardColumn leaves no gap for it. Switched on, it becomes the last row of
    // the bonus list, because BuildMenuScene adds it after the other rows.
    secretTest->gameObject()->SetActive(false);
}

// The main-menu tutorial, over everything else: its dimmer and the two hands that point at the
// tutorial block's buy button and then at its first level.
void BuildMainMenuTutorial(GameObject& canvas, const ListParts& campaign,
                           const CampaignParts& campaignParts, ScrollBarFix* pager,
                           CoinTotal* bank) {
    GameObject* tutorialObject = FillParent(canvas, "MainMenuTutorial");
    auto* tutorial = tutorialObject->AddComponent<MainMenuTutorial>();
    // Darkens the screen but lets touches through, so the button under the hand can still be
    // pressed.
    GameObject* dim = FillParent(*tutorialObject, "TutorialBG", false);
    Picture(*dim, "", Color{0, 0, 0, 0.5f}, Touches::PassThrough);
    tutorial->mainMenuTutorialBG = dim;
    // Blocks count from 1 and the cards from 0.
    const CardParts& tutorialCard = campaignParts.cards[static_cast<size_t>(kTutorialBlock - 1)];
    // Block 2 is the list's second card: its buy button stands below the first card.
    const float cardTop = kPageHeight - kListTopMargin - kCardHeaderHeight - kCardSpacing;
    // The hands are placed from the bottom of the screen, as the pages are.
    constexpr Anchoring kFromBottom{.anchor = {0.5f, 0}};
    // 330 and 110 repeat the price group's place on the card; the hand stands 140 to the right of
    // it and 60 lower. Moving the price group means moving this too. The height assumes that the
    // list is at its top and the first card is closed.
    GameObject* hand1 = Widget(*tutorialObject, "TutorialHand1", {150, 150},
                               {330 + 140, cardTop - 110 - 60}, kFromBottom, false);
    Picture(*hand1, "ui/hand_point", Color::white(), Touches::PassThrough);
    hand1->AddComponent<HandBobble1>();
    // Stands 120 below the lower edge of the header, where the level buttons appear once the card
    // is open.
    GameObject* hand2 = Widget(*tutorialObject, "TutorialHand2", {150, 150},
                               {-300, cardTop - kCardHeaderHeight - 120}, kFromBottom, false);
    Picture(*hand2, "ui/hand_point", Color::white(), Touches::PassThrough);
    hand2->AddComponent<HandBobble1>();
    tutorial->handImage1 = hand1;
    tutorial->handImage2 = hand2;
    tutorial->bank = bank;
    tutorial->expand = tutorialCard.expand;
    // The tutorial gets the vertical list, its scroll bar and the sideways pager, so it has hold
    // of both ways in which the card could move from under the hands.
    tutorial->scrollCTRL = campaign.view;
    tutorial->swipeCTRL = pager;
    tutorial->scroll = campaign.scrollbar;
    // Links the purchase back to the tutorial, so that buying this particular block can carry the
    // tutorial on. The other blocks' purchases are left unmarked.
    if (auto* p = tutorialCard.priceGroup->GetComponent<PurchaseBlock>()) {
        p->tutorialBuyButton = true;
        p->mainMenuTutorial = tutorial;
    }
}

}  // namespace

// Builds the scene from back to front, and the order is also one of need: shared instances come
// first, the pager before the lists that sit in it, the top bar's bank before whatever spends or
// pays coins, and the tutorial last because it uses the finished campaign cards and has to cover
// the rest.
void BuildMenuScene() {
    AddSharedInstances();
    AddSceneObjects();

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    RectTransform::Of(*canvasObject);
    Picture(*FillParent(*canvasObject, "Background"), "ui/menu_background",
            Color{0.86f, 0.93f, 0.8f, 1}, Touches::PassThrough);

    // The menu view: title and pager, shaken together when a purchase is refused.
    GameObject* view = FillParent(*canvasObject, "MenuView");
    // Shaking moves this object, so the background, the top bar and the drop-downs, which are its
    // siblings, stay still.
    view->AddComponent<ScreenShake>();
    auto* shakeSettings = view->AddComponent<UpdateAllPriceGrpShakeAttributes>();
    shakeSettings->totalShakeTime = kShakeTime;
    shakeSettings->totalShakeMagnitude = kShakeMagnitude;
    // Title first, pager second: the two are counted as child 0 and child 1 of the view, so
    // nothing may be added to it ahead of them.
    BuildTitleBar(*view);
    PagerParts pager = BuildPager(*view);

    // The top bar: the bank, the themes button and the settings and store drop-downs.
    TopBarParts top = BuildTopBar(*canvasObject);
    shell_interface::TopBarMenus menus =
        shell_interface::BuildTopBarMenus(*canvasObject, *top.topBar, {-440, 0}, {-290, 0});
    // BuildTopBarMenus has to have run by now, since the layer is looked up by name and used
    // without a check.
    GameObject* layer = canvasObject->transform().Find("DropDownLayer")->gameObject();
    // The themes panel shares the layer with the other drop-downs. There are no profile sparks to
    // give it here, hence the null.
    BuildThemesMenu(*layer, *top.topBar, {-140, 0}, top.bank, menus.store, nullptr);
    // The daily reward lives inside the store panel; when there is no store content it is left out
    // altogether.
    if (menus.storeContent) BuildDailyReward(*menus.storeContent, menus.storeAlertSign, top.bank);

    // The pages.
    ListParts profile = BuildList(*pager.pages, "Profile", kProfilePageX);
    profile_interface::BuildProfileInterface(*top.topBar, *layer, *profile.content);
    help_interface::BuildAchievementsButton(*profile.content, {-200, -320});
    help_interface::BuildRateMeButton(*profile.content, {200, -320});
    // At x 0 the campaign is the page on view while the strip stands at its starting place.
    ListParts campaign = BuildList(*pager.pages, "Campaign", 0);
    CampaignParts campaignParts = BuildCampaign(campaign, pager.pager, top.bank);
    ListParts bonus = BuildList(*pager.pages, "Bonus", kBonusPageX);
    BuildBonus(bonus, pager.pager, top.bank);
    BuildSecretFlowerTest(*bonus.content);

    // Added to the canvas last, so its dimmer and hands lie over the pages, the top bar and the
    // drop-downs.
    BuildMainMenuTutorial(*canvasObject, campaign, campaignParts, pager.pager, top.bank);
}

}  // namespace menu_scene
