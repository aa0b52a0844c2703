// The help menu's pages and slideshows, the help and hint buttons, the debug buttons, the hard
// card's video buttons, the rate-me and achievements buttons, the shared service owners, and the
// settings and instances of the simulated advert network and the local achievements.
#include "game/scenes/HelpInterface.h"

#include <cstdio>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/services/DesktopBrowser.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"
#include "game/localisation/TextLocaliserUI.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/profile/AchievementsCommand.h"
#include "game/profile/CloudGameServices.h"
#include "game/rewards/AdBannerManager.h"
#include "game/rewards/CoinTotal.h"
#include "game/rewards/Hard_AdManager.h"
#include "game/rewards/NoInternetButton.h"
#include "game/rewards/RateMeButtonCommand.h"
#include "game/rewards/RateMeManager.h"
#include "game/scenes/GameSceneInterface.h"
#include "game/shell/LoopingImages.h"
#include "game/squares/AutoWin.h"
#include "game/squares/DebugHint.h"
#include "game/squares/HelpMenuMechanics.h"
#include "game/squares/Hint_AdManager.h"

using namespace engine;

namespace help_interface {

namespace {

// ---- Places and sizes, in reference pixels from the parent's centre ----

// The hint and help buttons rest at x = -215 in their groups, so that the win's exit slides
// them straight up to (-215, 1800).
constexpr Vector2 kHintGroupPlace{400, -820}, kHelpGroupPlace{-60, -820};
constexpr Vector2 kButtonInGroup{-215, 0};
constexpr Vector2 kHintButtonSize{400, 148}, kHintLabelPlace{70, 0}, kHintLabelSize{200, 100};
constexpr Vector2 kRoundButtonSize{150, 150}, kIconSize{96, 96};

constexpr Vector2 kMenuSize{960, 1320};
constexpr Vector2 kMenuOpenPlace{0, 0}, kMenuClosedPlace{0, 1700};
constexpr Vector2 kSlideshowPlace{0, 110}, kSlideSize{800, 600};
constexpr Vector2 kPageIconPlace{0, 470}, kPageIconSize{120, 120};
constexpr Vector2 kBackPlace{-360, -500}, kForwardPlace{360, -500};
constexpr Vector2 kClosePlace{400, 580}, kCloseSize{130, 130};
constexpr int kSlidesPerPage = 3;
// A page's title under its slideshow and its rule in a few words above the arrows' strip.
constexpr Vector2 kPageTitlePlace{0, -245}, kPageTitleSize{860, 80};
constexpr Vector2 kPageTextPlace{0, -365}, kPageTextSize{860, 150};
constexpr int kPageTitleFontSize = 60, kPageTextFontSize = 38;
// The panel's ink: the dark slate of the board's labels.
constexpr Color kPageInk{66 / 255.0f, 81 / 255.0f, 90 / 255.0f, 1};

constexpr Vector2 kAutoWinPlace{430, 640}, kDebugHintPlace{430, 480}, kDebugButtonSize{140, 140};

constexpr Vector2 kFooterVideoPlace{380, 0}, kFooterVideoSize{200, 100};
constexpr Vector2 kRateMeSize{460, 170};
constexpr int kRateMeTextSize = 56;

// A page's icon says at a glance which rule it explains.
const char* const kTopicIcons[] = {"ui/icon/hand",     "ui/icon/red", "ui/icon/green",
                                   "ui/icon/question", "ui/icon/key", "ui/icon/water"};

// ---- Widgets ----

GameObject* Widget(GameObject& parent, const std::string& name, Vector2 place, Vector2 size,
                   bool active = true) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetSize(size);
    rt->SetAnchoredPosition(place);
    o->SetActive(active);
    return o;
}

GameObject* FullScreen(GameObject& parent, const std::string& name, bool active = true) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    o->SetActive(active);
    return o;
}

Sprite Art(const std::string& key, Vector2 size) {
    return Sprite{key, size, {0.5f, 0.5f}, 100};
}

UIImage* Picture(GameObject& o, const std::string& key, bool touchTarget) {
    auto* image = o.AddComponent<UIImage>();
    image->sprite = Art(key, RectTransform::Of(o)->sizeDelta());
    image->raycastTarget = touchTarget;
    return image;
}

Button* MakeButton(GameObject& parent, const std::string& name, Vector2 place, Vector2 size,
                   const std::string& art, const std::string& icon = "") {
    GameObject* o = Widget(parent, name, place, size);
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = Picture(*o, art, true);
    if (!icon.empty()) Picture(*Widget(*o, "Icon", {0, 0}, kIconSize), icon, false);
    return button;
}

Text* PageLabel(GameObject& page, const std::string& name, Vector2 place, Vector2 size,
               int fontSize, const std::string& key) {
    auto* label = Widget(page, name, place, size)->AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = kPageInk;
    label->raycastTarget = false;
    LocaliseLabel(*label, key);
    return label;
}

template <class T>
void OnClick(Button& button, T* component, void (T::*method)()) {
    Handle<T> h(component);
    button.onClick.AddListener([h, method] {
        if (h) (h.get()->*method)();
    });
}

// One page: its slideshow of three pictures and its icon. Page 5 holds its slideshow second,
// which is where the menu looks for it.
GameObject* BuildPage(GameObject& menu, int index) {
    GameObject* page = Widget(menu, PageName(index), {0, 0}, kMenuSize, false);
    const std::string topic = HelpTopics()[static_cast<size_t>(index)];
    auto icon = [&] {
        Picture(*Widget(*page, "PageIcon", kPageIconPlace, kPageIconSize), kTopicIcons[index],
                false);
    };
    if (index == HelpMenuMechanics::kLastPage) icon();
    GameObject* slideshow = Widget(*page, "Slideshow", kSlideshowPlace, kSlideSize);
    auto* looping = slideshow->AddComponent<LoopingImages>();
    looping->waitTime = kSlideSeconds;
    for (int k = 1; k <= kSlidesPerPage; ++k) {
        GameObject* slide =
            Widget(*slideshow, "Slide_" + std::to_string(k), {0, 0}, kSlideSize, k == 1);
        Picture(*slide, "ui/help/" + topic + "_" + std::to_string(k), false);
        looping->images.emplace_back(slide);
    }
    if (index != HelpMenuMechanics::kLastPage) icon();
    const std::string n = std::to_string(index);
    PageLabel(*page, "PageTitle", kPageTitlePlace, kPageTitleSize, kPageTitleFontSize,
              "helpMenu_title_" + n)
        ->fontStyle = FontStyle::Bold;
    PageLabel(*page, "PageText", kPageTextPlace, kPageTextSize, kPageTextFontSize,
              "helpMenu_text_" + n);
    return page;
}

std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

std::string PageName(int page) {
    return "HelpPage_" + std::to_string(page);
}

const std::vector<std::string>& HelpTopics() {
    static const std::vector<std::string> topics = {"drawing", "red",  "green",
                                                    "secrets", "keys", "water"};
    return topics;
}

// ---- Board scene ----

HelpMenuMechanics* BuildHelpMenu(CreateBoard& board, GameObject& canvas) {
    GameObject* helpGroup = Widget(canvas, "HelpButtonGroup", kHelpGroupPlace, {0, 0});
    Button* helpButton = MakeButton(*helpGroup, kHelpButton, kButtonInGroup, kRoundButtonSize,
                                    "ui/button/round_blue", "ui/icon/help");
    board.helpButton = helpButton->gameObject();

    GameObject* layer = FullScreen(canvas, kHelpLayer);
    auto* layerCanvas = layer->AddComponent<Canvas>();
    layerCanvas->overrideSorting = true;
    layerCanvas->sortingOrder = kHelpSortingOrder;

    GameObject* dimmerObject = FullScreen(*layer, kHelpDimmer, false);
    UIImage* dimmer = Picture(*dimmerObject, "", true);
    dimmer->color = Color::clear();

    GameObject* menuObject = Widget(*layer, kHelpMenu, kMenuClosedPlace, kMenuSize);
    Picture(*menuObject, "ui/panel/popup", true);
    auto* menu = menuObject->AddComponent<HelpMenuMechanics>();
    RectTransform& menuRect = *RectTransform::Of(*menuObject);
    auto* animator = menuObject->AddComponent<Animator>();
    animator->OnBool(HelpMenuMechanics::kDropParameter, true,
                     AnimatorTween::AnchoredPosition(menuRect, kMenuOpenPlace, kMenuDropSeconds));
    animator->OnBool(HelpMenuMechanics::kDropParameter, false,
                     AnimatorTween::AnchoredPosition(menuRect, kMenuClosedPlace, kMenuDropSeconds));

    for (int i = 0; i <= HelpMenuMechanics::kLastPage; ++i)
        menu->groups.emplace_back(BuildPage(*menuObject, i));
    Button* back = MakeButton(*menuObject, kHelpBackButton, kBackPlace, kRoundButtonSize,
                              "ui/button/round_cream", "ui/icon/arrow_left");
    Button* forward = MakeButton(*menuObject, kHelpForwardButton, kForwardPlace, kRoundButtonSize,
                                 "ui/button/round_cream", "ui/icon/arrow_right");
    // The close icon is a round button of its own.
    Button* close =
        MakeButton(*menuObject, kHelpCloseButton, kClosePlace, kCloseSize, "ui/icon/close");

    menu->backButton = back;
    menu->forwardButton = forward;
    menu->helpButton = helpButton;
    menu->BG_Fade_IMG = dimmer;
    menu->holdTime = kHoldTime;
    menu->gameboard = &board;
    OnClick(*helpButton, menu, &HelpMenuMechanics::HelpButtonCommand);
    OnClick(*close, menu, &HelpMenuMechanics::ExitButtonCommand);
    OnClick(*back, menu, &HelpMenuMechanics::BackwardButtonCommand);
    OnClick(*forward, menu, &HelpMenuMechanics::ForwardButtonCommand);
    board.helpMenu = menu;
    return menu;
}

Hint_AdManager* BuildHintButton(CreateBoard& board, GameObject& canvas, CoinTotal* bank) {
    GameObject* group = Widget(canvas, "HintButtonGroup", kHintGroupPlace, {0, 0});
    GameObject* o = Widget(*group, kHintButton, kButtonInGroup, kHintButtonSize);
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = Picture(*o, "ui/button/hint_offline", true);
    GameObject* labelObject = Widget(*o, kHintLabel, kHintLabelPlace, kHintLabelSize);
    auto* label = labelObject->AddComponent<Text>();
    label->fontSize = 52;
    label->alignment = TextAnchor::MiddleCenter;
    LocaliseLabel(*label, "hintButton_label");

    auto* hint = o->AddComponent<Hint_AdManager>();
    hint->gameId = game_scene::kAdvertsGameId;
    hint->myButton = button;
    hint->gameBoard = &board;
    hint->hint_online = Art("ui/button/hint_online", kHintButtonSize);
    hint->hint_offline = Art("ui/button/hint_offline", kHintButtonSize);
    hint->offlineHintPrice = kOfflineHintPrice;
    hint->bank = bank;
    board.hintButton = o;
    return hint;
}

std::function<int()> HintCounterOf(Hint_AdManager* hint) {
    Handle<Hint_AdManager> h(hint);
    return [h] { return h ? h->hintCounter : 0; };
}

void BuildDebugButtons(CreateBoard& board, GameObject& canvas) {
    const bool shown = PlayerPrefs::GetInt("DebugOn", 0) == 1;
    Button* win = MakeButton(canvas, kAutoWinButton, kAutoWinPlace, kDebugButtonSize,
                             "ui/button/round_red", "ui/icon/star");
    auto* autoWin = win->gameObject()->AddComponent<AutoWin>();
    autoWin->gameboard = &board;
    OnClick(*win, autoWin, &AutoWin::AutoWinOnClick);
    win->gameObject()->SetActive(shown);

    Button* trees = MakeButton(canvas, kDebugHintButton, kDebugHintPlace, kDebugButtonSize,
                               "ui/button/round_green", "ui/icon/hint");
    auto* debugHint = trees->gameObject()->AddComponent<DebugHint>();
    debugHint->gameboard = &board;
    OnClick(*trees, debugHint, &DebugHint::HintButton2OnClick);
    trees->gameObject()->SetActive(shown);
}

// ---- Menu scene ----

Hard_AdManager* AttachHardBlockAdverts(GameObject& hardCard) {
    GameObject* price = hardCard.FindDescendant("Price_GRP");
    GameObject* footer = hardCard.FindDescendant("Footer");
    GameObject* holder = price ? price : &hardCard;
    auto* adverts = holder->AddComponent<Hard_AdManager>();
    adverts->gameId = game_scene::kAdvertsGameId;
    if (price) {
        adverts->purchaseDailyBlock = price->GetComponent<PurchaseDailyBlock>();
        adverts->hardButton = price->GetComponentInChildren<Button>(true);
    }
    if (footer)
        adverts->hardFooterButton = MakeButton(*footer, kHardFooterVideoButton, kFooterVideoPlace,
                                               kFooterVideoSize, "ui/button/buy_ad");
    return adverts;
}

RateMeManager* BuildRateMeButton(GameObject& parent, Vector2 at) {
    GameObject* managerObject = Widget(parent, "RateMeManager", at, {0, 0});
    auto* manager = managerObject->AddComponent<RateMeManager>();
    Button* button = MakeButton(parent, kRateMeButton, at, kRateMeSize, "ui/button/gold");
    // Five stars say "rate us" in every language.
    GameObject* labelObject = Widget(*button->gameObject(), "RateMeText", {0, 0}, kRateMeSize);
    auto* label = labelObject->AddComponent<Text>();
    label->text = "\u2605\u2605\u2605\u2605\u2605";
    label->fontSize = kRateMeTextSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    auto* command = button->gameObject()->AddComponent<RateMeButtonCommand>();
    OnClick(*button, command, &RateMeButtonCommand::RateButtonOnClick);
    button->gameObject()->SetActive(false);
    manager->rateMeButton = button->gameObject();
    return manager;
}

AchievementsCommand* BuildAchievementsButton(GameObject& parent, Vector2 at) {
    Button* button = MakeButton(parent, kAchievementsButton, at, kRoundButtonSize,
                                "ui/button/round_orange", "ui/icon/trophy");
    auto* command = button->gameObject()->AddComponent<AchievementsCommand>();
    OnClick(*button, command, &AchievementsCommand::AchievementsOnClick);
    return command;
}

NoInternetButton* AddNoInternetState(Button& button, Text* label, GameObject* extraStuff) {
    auto* state = button.gameObject()->AddComponent<NoInternetButton>();
    state->dcImage =
        Art("ui/icon/no_internet", RectTransform::Of(*button.gameObject())->sizeDelta());
    state->text = label;
    state->extraStuff = extraStuff;
    return state;
}

// ---- Every scene ----

void AddServiceInstances() {
    GameObject::Create("AdBannerManager")->AddComponent<AdBannerManager>()->gameId =
        game_scene::kAdvertsGameId;
    GameObject::Create("CloudGameServices")->AddComponent<CloudGameServices>();
}

// ---- The outside services ----

SimulatedAdverts::Settings AdvertNetworkSettings() {
    SimulatedAdverts::Settings s;
    s.placements = {"video", "rewardedVideo"};
    s.loadSeconds = 3;
    s.advertSeconds = 15;
    s.skipAfterSeconds = 5;
    s.backdropArt = "ui/splash/background";
    s.skipButtonArt = "ui/button/grey";
    s.headline = "Advert";
    s.skipText = "Skip";
    return s;
}

std::vector<AchievementDefinition> FlowerAchievements() {
    std::vector<AchievementDefinition> all;
    for (int n = 1; n <= kFlowerAchievements; ++n)
        all.push_back({FlowerAchievementId(n), "tollgrove.flower." + TwoDigits(n),
                       "Flower " + std::to_string(n),
                       "All four secrets of block " + std::to_string(n + 1)});
    return all;
}

LocalAchievements::Settings AchievementsSettings() {
    LocalAchievements::Settings s;
    s.achievements = FlowerAchievements();
    s.title = "Achievements";
    s.panelArt = "ui/panel/popup";
    s.unlockedArt = "ui/icon/trophy";
    s.lockedArt = "ui/icon/lock";
    s.closeArt = "ui/icon/close";
    return s;
}

namespace {
std::unique_ptr<SimulatedAdverts>& AdvertsInstance() {
    static std::unique_ptr<SimulatedAdverts> instance;
    return instance;
}
std::unique_ptr<LocalAchievements>& AchievementsInstance() {
    static std::unique_ptr<LocalAchievements> instance;
    return instance;
}
std::filesystem::path AchievementsFile() {
    return std::filesystem::path(Application::persistentDataPath()) / "achievements.json";
}
}  // namespace

void InstallOutsideServices() {
    AdvertsInstance() = std::make_unique<SimulatedAdverts>(AdvertNetworkSettings());
    Adverts::Use(AdvertsInstance().get());
    AchievementsInstance() =
        std::make_unique<LocalAchievements>(AchievementsFile(), AchievementsSettings());
    Achievements::Use(AchievementsInstance().get());
    Application::settings().openUrl = [](const std::string& url) { DesktopBrowser::Open(url); };
}

SimulatedAdverts& GameAdverts() {
    if (!AdvertsInstance())
        AdvertsInstance() = std::make_unique<SimulatedAdverts>(AdvertNetworkSettings());
    return *AdvertsInstance();
}

LocalAchievements& GameAchievements() {
    if (!AchievementsInstance())
        AchievementsInstance() =
            std::make_unique<LocalAchievements>(AchievementsFile(), AchievementsSettings());
    return *AchievementsInstance();
}

}  // namespace help_interface
