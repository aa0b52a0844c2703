// The help menu's pages and slideshows, the help and hint buttons, the debug buttons, the hard
// card's video buttons, the rate-me and achievements buttons, the shared service owners, and the
// settings and instances of the simulated advert network and the local achievements.
#include "game/scenes/HelpInterface.h"

#include <algorithm>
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
#include "game/board/AutoWin.h"
#include "game/board/CreateBoard.h"
#include "game/board/DebugHint.h"
#include "game/board/HelpMenuMechanics.h"
#include "game/board/Hint_AdManager.h"
#include "game/common/LoopingImages.h"
#include "game/common/TurnDebugOnAndOff.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/localisation/LocalisedText.h"
#include "game/menus/Hard_AdManager.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/profile/AchievementsCommand.h"
#include "game/profile/CloudGameServices.h"
#include "game/rewards/AdBannerManager.h"
#include "game/rewards/CoinTotal.h"
#include "game/rewards/NoInternetButton.h"
#include "game/rewards/RateMeButtonCommand.h"
#include "game/rewards/RateMeManager.h"
#include "game/scenes/AdvertsGameId.h"
#include "game/scenes/ShellInterface.h"
#include "game/scenes/UiBlocks.h"

using namespace engine;
using namespace ui_blocks;

namespace help_interface {

namespace {

// ---- Places and sizes, in reference pixels from the parent's centre ----

// The hint and help buttons rest at x = -215 in their groups, so that the win's exit slides
// them straight up to (-215, 1800).
constexpr Vector2 kHintGroupPlace{400, -820}, kHelpGroupPlace{-60, -820};
// Each group has zero size, so a button's place on the canvas is the group's place plus this
// offset: the hint button rests at (400 - 215, -820) = (185, -820) and the help button at (-60 -
// 215, -820) = (-275, -820).
constexpr Vector2 kButtonInGroup{-215, 0};
// The label sits between the bulb (left) and the coin (top right) of the button's art; what a
// hint costs sits under the word: the coin price, or "Free".
constexpr Vector2 kHintButtonSize{400, 148}, kHintLabelPlace{18, 16}, kHintLabelSize{190, 76};
// The price box covers y from -64 to -16 and stays inside the button, whose half height is 74. The
// label's box ends at -22, so the two boxes overlap by 6 pixels.
constexpr Vector2 kHintPricePlace{18, -40}, kHintPriceSize{190, 48};
constexpr int kHintPriceFontSize = 36;
constexpr Vector2 kRoundButtonSize{150, 150}, kIconSize{96, 96};
// The undo button sits between the help and hint buttons, on the hint button so that the win's
// exit slides it away with it.
constexpr Vector2 kUndoPlace{-295, 0}, kUndoSize{130, 130}, kUndoIconSize{84, 84};

constexpr Vector2 kMenuSize{960, 1320};
// The closed panel must lie wholly off the screen: its half height is 660, so its lower edge waits
// at 1700 - 660 = 1040, above the top edge of a 1920 high canvas at 960. A taller panel needs a
// higher closed place.
constexpr Vector2 kMenuOpenPlace{0, 0}, kMenuClosedPlace{0, 1700};
// The slideshow covers y from -190 to 410, which is exactly where the page icon begins (470 - 60 =
// 410). Growing the slides or the icon makes them overlap.
constexpr Vector2 kSlideshowPlace{0, 110}, kSlideSize{800, 600};
constexpr Vector2 kPageIconPlace{0, 470}, kPageIconSize{120, 120};
constexpr Vector2 kBackPlace{-360, -500}, kForwardPlace{360, -500};
constexpr Vector2 kClosePlace{400, 580}, kCloseSize{130, 130};
// Each page loads this many pictures, numbered from 1, so raising it needs further art for every
// topic.
constexpr int kSlidesPerPage = 3;
// A page's title under its slideshow and its rule in a few words above the arrows' strip.
constexpr Vector2 kPageTitlePlace{0, -245}, kPageTitleSize{860, 80};
constexpr Vector2 kPageTextPlace{0, -365}, kPageTextSize{860, 150};
constexpr int kPageTitleFontSize = 60, kPageTextFontSize = 38;
// The panel's ink: the dark slate of the board's labels.
constexpr Color kPageInk{66 / 255.0f, 81 / 255.0f, 90 / 255.0f, 1};

// Stacked with a gap of 20 pixels: the upper button ends at 640 - 70 = 570 and the lower one
// begins at 480 + 70 = 550.
constexpr Vector2 kAutoWinPlace{430, 640}, kDebugHintPlace{430, 480}, kDebugButtonSize{140, 140};

constexpr Vector2 kFooterVideoPlace{380, 0}, kFooterVideoSize{200, 100};
constexpr Vector2 kRateMeSize{460, 170};
constexpr const char* kGameWebPage = shell_interface::kPublisherSite;
constexpr int kRateMeTextSize = 56;

// A page's icon says at a glance which rule it explains.
const char* const kTopicIcons[] = {"ui/icon/hand",     "ui/icon/red", "ui/icon/green",
                                   "ui/icon/question", "ui/icon/key", "ui/icon/water"};

// One page: its slideshow of three pictures and its icon. Page 5 holds its slideshow second,
// which is where the menu looks for it.
GameObject* BuildPage(GameObject& menu, int index) {
    // A page is as large as the whole panel and starts hidden; all the pages lie on the same spot,
    // so only one should be shown at a time.
    GameObject* page = Widget(menu, PageName(index), kMenuSize, {0, 0}, false);
    // The index is used unchecked here and in kTopicIcons, so both lists need an entry for every
    // page from 0 to kLastPage.
    const std::string topic = HelpTopics()[static_cast<size_t>(index)];
    // Called once per page, either before or after the slideshow is made, because the order of
    // creation decides which child index each of them gets.
    auto icon = [&] {
        FittedPicture(*Widget(*page, "PageIcon", kPageIconSize, kPageIconPlace), kTopicIcons[index],
                      Color::white(), Touches::PassThrough);
    };
    if (index == HelpMenuMechanics::kLastPage) icon();
    GameObject* slideshow = Widget(*page, "Slideshow", kSlideSize, kSlideshowPlace);
    auto* looping = slideshow->AddComponent<LoopingImages>();
    looping->waitTime = kSlideSeconds;
    for (int k = 1; k <= kSlidesPerPage; ++k) {
        // Only the first slide starts visible, so the slides do not lie on top of each other
        // before the loop begins to switch them.
        GameObject* slide =
            Widget(*slideshow, "Slide_" + std::to_string(k), kSlideSize, {0, 0}, k == 1);
        FittedPicture(*slide, "ui/help/" + topic + "_" + std::to_string(k), Color::white(),
                      Touches::PassThrough);
        looping->images.emplace_back(slide);
    }
    if (index != HelpMenuMechanics::kLastPage) icon();
    // Texts go by page number but pictures go by topic: page 2 shows "ui/help/green_1" to
    // "ui/help/green_3" with the keys "helpMenu_title_2" and "helpMenu_text_2". Reordering the
    // topics therefore also means reordering the icons and renumbering the texts.
    const std::string n = std::to_string(index);
    LocalisedLabel(*page, "PageTitle", "helpMenu_title_" + n, kPageTitleFontSize, kPageInk,
                   kPageTitleSize, kPageTitlePlace)
        ->fontStyle = FontStyle::Bold;
    LocalisedLabel(*page, "PageText", "helpMenu_text_" + n, kPageTextFontSize, kPageInk,
                   kPageTextSize, kPageTextPlace);
    return page;
}

}  // namespace

// Counts from zero, like the page index: the first page is "HelpPage_0".
std::string PageName(int page) {
    return "HelpPage_" + std::to_string(page);
}

// The position in this list is the page's index and the word is part of its pictures' art keys.
// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& HelpTopics() {
    static const std::vector<std::string> topics = {"drawing", "red",  "green",
                                                    "secrets", "keys", "water"};
    return topics;
}

// ---- Board scene ----

HelpMenuMechanics* BuildHelpMenu(CreateBoard& board, GameObject& canvas) {
    GameObject* helpGroup = Widget(canvas, "HelpButtonGroup", {0, 0}, kHelpGroupPlace);
    Button* helpButton = IconButton(*helpGroup, kHelpButton, kRoundButtonSize, kButtonInGroup,
                                    "ui/button/round_blue", "ui/icon/help", kIconSize);
    board.helpButton = helpButton->gameObject();

    GameObject* layer = FillParent(canvas, kHelpLayer);
    // A nested canvas with its own sorting order places the help layer by number instead of by
    // sibling order. The widgets the caller adds to the main canvas after this one, such as the
    // hint and debug buttons, do not change that.
    auto* layerCanvas = layer->AddComponent<Canvas>();
    layerCanvas->overrideSorting = true;
    layerCanvas->sortingOrder = kHelpSortingOrder;

    // Made before the panel so that the panel, a later sibling, draws over it. It starts hidden
    // and fully clear; the menu receives it below together with the alpha and the duration of its
    // fade.
    GameObject* dimmerObject = FillParent(*layer, kHelpDimmer, false);
    UIImage* dimmer = FittedPicture(*dimmerObject, "", Color::clear());

    // Starts in the closed place but active, so that opening it is only a matter of moving it.
    GameObject* menuObject = Widget(*layer, kHelpMenu, kMenuSize, kMenuClosedPlace);
    FittedPicture(*menuObject, "ui/panel/popup");
    auto* menu = menuObject->AddComponent<HelpMenuMechanics>();
    RectTransform& menuRect = *RectTransform::Of(*menuObject);
    auto* animator = menuObject->AddComponent<Animator>();
    // One bool parameter drives both directions: true slides the panel to its open place, false
    // back to the closed one. The menu's code must set this same parameter, which is why the name
    // comes from HelpMenuMechanics.
    animator->OnBool(HelpMenuMechanics::kDropParameter, true,
                     AnimatorTween::AnchoredPosition(menuRect, kMenuOpenPlace, kMenuDropSeconds));
    animator->OnBool(HelpMenuMechanics::kDropParameter, false,
                     AnimatorTween::AnchoredPosition(menuRect, kMenuClosedPlace, kMenuDropSeconds));

    // Pages are added in index order, so groups[i] is the page named PageName(i). They are built
    // before the arrows and the close button, which as later siblings draw over a page that fills
    // the panel.
    for (int i = 0; i <= HelpMenuMechanics::kLastPage; ++i)
        menu->groups.emplace_back(BuildPage(*menuObject, i));
    Button* back = IconButton(*menuObject, kHelpBackButton, kRoundButtonSize, kBackPlace,
                              "ui/button/round_cream", "ui/icon/arrow_left", kIconSize);
    Button* forward = IconButton(*menuObject, kHelpForwardButton, kRoundButtonSize, kForwardPlace,
                                 "ui/button/round_cream", "ui/icon/arrow_right", kIconSize);
    // The close icon is a round button of its own.
    Button* close = MakeButton(*menuObject, kHelpCloseButton, kCloseSize, kClosePlace,
                               Art("ui/icon/close", kCloseSize));

    menu->backButton = back;
    menu->forwardButton = forward;
    menu->helpButton = helpButton;
    menu->BG_Fade_IMG = dimmer;
    menu->holdTime = kHoldTime;
    menu->firstLevelHead = kFirstLevelHead;
    menu->dimmerAlpha = kDimmerAlpha;
    menu->fadeSeconds = kDimmerFadeSeconds;
    menu->gameboard = &board;
    OnClick(*helpButton, menu, &HelpMenuMechanics::HelpButtonCommand);
    OnClick(*close, menu, &HelpMenuMechanics::ExitButtonCommand);
    OnClick(*back, menu, &HelpMenuMechanics::BackwardButtonCommand);
    OnClick(*forward, menu, &HelpMenuMechanics::ForwardButtonCommand);
    // From here the two refer to each other: the menu holds the board in gameboard, and the board
    // holds the menu and the help button.
    board.helpMenu = menu;
    return menu;
}

// Builds the hint button with its label, price and undo button. The Hint_AdManager on the button
// gets both pictures, the price and the bank, so the coin bank has to be built before this is
// called. The returned component is what HintCounterOf needs.
Hint_AdManager* BuildHintButton(CreateBoard& board, GameObject& canvas, CoinTotal* bank) {
    GameObject* group = Widget(canvas, "HintButtonGroup", {0, 0}, kHintGroupPlace);
    // The button begins with the offline picture; the same art is handed over again below as
    // hint_offline, next to hint_online, so that the two states can be swapped.
    Button* button = MakeButton(*group, kHintButton, kHintButtonSize, kButtonInGroup,
                                Art("ui/button/hint_offline", kHintButtonSize));
    GameObject* o = button->gameObject();
    // Unlike other labels this one takes touches; a tap on it still reaches the button it sits on.
    Text* label = LocalisedLabel(*o, kHintLabel, "hintButton_label", 52, Color::white(),
                                 kHintLabelSize, kHintLabelPlace);
    label->raycastTarget = true;
    // A translation too long for the 190 by 76 box at size 52 is first made smaller and only then
    // broken into lines.
    label->fit = TextFit::ShrinkThenWrap;

    auto* hint = o->AddComponent<Hint_AdManager>();
    hint->gameId = game_scene::kAdvertsGameId;
    hint->myButton = button;
    hint->usableLabel = kHintUsableLabel;
    hint->unusableLabel = kHintUnusableLabel;
    hint->gameBoard = &board;
    hint->hint_online = Art("ui/button/hint_online", kHintButtonSize);
    hint->hint_offline = Art("ui/button/hint_offline", kHintButtonSize);
    hint->offlineHintPrice = kOfflineHintPrice;
    hint->bank = bank;
    hint->priceText = Label(*o, kHintPriceLabel, "", kHintPriceFontSize, Color::white(),
                            kHintPriceSize, kHintPricePlace);
    board.hintButton = o;

    // As a child of the hint button it also disappears when that is hidden. On the canvas its
    // centre is at x = 185 - 295 = -110, so it covers -175 to -45, between the help button's right
    // edge at -200 and the hint button's left edge at -15.
    Button* undo = IconButton(*o, kUndoButton, kUndoSize, kUndoPlace, "ui/button/round_blue",
                              "ui/icon/back", kUndoIconSize);
    // Calls the board directly; no command component stands between, unlike for the debug buttons.
    OnClick(*undo, &board, &CreateBoard::UndoLastStep);
    return hint;
}

// Returns a function that reads the counter anew on each call, so that the pointing hands see
// hints given after they were built. It keeps a handle instead of the bare pointer and answers 0
// when there is no hint component or it is gone.
std::function<int()> HintCounterOf(Hint_AdManager* hint) {
    Handle<Hint_AdManager> h(hint);
    return [h] { return h ? h->hintCounter : 0; };
}

// Both buttons are created and wired whether or not debugging is on, and merely switched off when
// it is not. The switch is read once here, so a later change has to activate the objects by other
// means.
void BuildDebugButtons(CreateBoard& board, GameObject& canvas) {
    const bool shown = debug_tools::On();
    Button* win = IconButton(canvas, kAutoWinButton, kDebugButtonSize, kAutoWinPlace,
                             "ui/button/round_red", "ui/icon/star", kIconSize);
    auto* autoWin = win->gameObject()->AddComponent<AutoWin>();
    autoWin->gameboard = &board;
    OnClick(*win, autoWin, &AutoWin::AutoWinOnClick);
    win->gameObject()->SetActive(shown);

    Button* trees = IconButton(canvas, kDebugHintButton, kDebugButtonSize, kDebugHintPlace,
                               "ui/button/round_green", "ui/icon/hint", kIconSize);
    auto* debugHint = trees->gameObject()->AddComponent<DebugHint>();
    debugHint->gameboard = &board;
    OnClick(*trees, debugHint, &DebugHint::HintButton2OnClick);
    trees->gameObject()->SetActive(shown);
}

// ---- Menu scene ----

Hard_AdManager* AttachHardBlockAdverts(GameObject& hardCard) {
    // Either part may be absent from the card. Without "Price_GRP" the advert component goes on
    // the card itself and hardButton stays unset; without "Footer" no second video button is made.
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
        adverts->hardFooterButton =
            MakeButton(*footer, kHardFooterVideoButton, kFooterVideoSize, kFooterVideoPlace,
                       Art("ui/button/buy_ad", kFooterVideoSize));
    // Both buttons play a video, which needs the internet: offline they show themselves
    // disconnected, and the "Free" they would promise is taken off.
    auto labelNamed = [](GameObject* in, const char* name) -> Text* {
        // Yields null when the parent, the named child or its Text is missing, so the calls below
        // can pass the result on without checking it.
        GameObject* o = in ? in->FindDescendant(name) : nullptr;
        return o ? o->GetComponent<Text>() : nullptr;
    };
    // Has to follow the two assignments above, since it works on whichever buttons were found or
    // made; one that is unset is skipped.
    if (Button* b = adverts->hardButton.get())
        AddNoInternetState(*b, labelNamed(price, "PriceText"), nullptr);
    if (Button* b = adverts->hardFooterButton.get())
        AddNoInternetState(*b, labelNamed(footer, "UnlockText"), nullptr);
    return adverts;
}

// Builds the button and its manager at the same place under the parent, and returns the manager,
// which decides when the button appears.
RateMeManager* BuildRateMeButton(GameObject& parent, Vector2 at) {
    // The manager lives on an object of its own because the button is switched off below; on the
    // button it would be switched off too.
    GameObject* managerObject = Widget(parent, "RateMeManager", {0, 0}, at);
    auto* manager = managerObject->AddComponent<RateMeManager>();
    Button* button =
        MakeButton(parent, kRateMeButton, kRateMeSize, at, Art("ui/button/gold", kRateMeSize));
    // Five stars say "rate us" in every language.
    Label(*button->gameObject(), "RateMeText", "\u2605\u2605\u2605\u2605\u2605", kRateMeTextSize,
          Color::white(), kRateMeSize);
    auto* command = button->gameObject()->AddComponent<RateMeButtonCommand>();
    // The desktop game is rated on its web page; a phone's store link would open nothing here.
    command->rateLink = kGameWebPage;
    OnClick(*button, command, &RateMeButtonCommand::RateButtonOnClick);
    button->gameObject()->SetActive(false);
    // The manager needs the object itself, not the Button component, to be able to activate it.
    manager->rateMeButton = button->gameObject();
    return manager;
}

AchievementsCommand* BuildAchievementsButton(GameObject& parent, Vector2 at) {
    Button* button = IconButton(parent, kAchievementsButton, kRoundButtonSize, at,
                                "ui/button/round_orange", "ui/icon/trophy", kIconSize);
    auto* command = button->gameObject()->AddComponent<AchievementsCommand>();
    OnClick(*button, command, &AchievementsCommand::AchievementsOnClick);
    return command;
}

// Gives a button its disconnected look. Call it once per button, as each call adds another
// component, and only when the button has its final size, which is measured here. The label and
// extraStuff may be null.
NoInternetButton* AddNoInternetState(Button& button, Text* label, GameObject* extraStuff) {
    auto* state = button.gameObject()->AddComponent<NoInternetButton>();
    // The picture is square, as large as the button's shorter side.
    const Vector2 size = RectTransform::Of(*button.gameObject())->sizeDelta();
    // The footer's video button of 200 by 100 gets a picture of 100 by 100.
    const float side = std::min(size.x, size.y);
    state->dcImage = Art("ui/icon/no_internet", {side, side});
    state->text = label;
    state->checkDelay = kNoInternetCheckDelay;
    state->extraStuff = extraStuff;
    return state;
}

// ---- Every scene ----

void AddServiceInstances() {
    // Every call creates new objects, so call it once per scene. The game id is set after
    // AddComponent has returned; nothing the component does while it is being added can use it.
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
    // Must stay below advertSeconds to be of use: with 5 against 15, a skip saves up to 10
    // seconds.
    s.skipAfterSeconds = 5;
    s.backdropArt = "ui/splash/background";
    s.skipButtonArt = "ui/button/grey";
    // A callback rather than fixed strings, so that the texts can be looked up again in the
    // current language. It captures nothing and writes into the settings it is handed, so it stays
    // valid when s is copied.
    s.updateTexts = [](SimulatedAdverts::Settings& texts) {
        texts.headline = LocalisationSystem::GetLocalisedValue("adverts_headline");
        texts.skipText = LocalisationSystem::GetLocalisedValue("adverts_skip");
    };
    return s;
}

// Flowers are counted from 1 but belong to the block after: the first entry is "Flower 1" with
// "All four secrets of block 2", as block 1 has no completed flower. The English words are
// defaults that AchievementsSettings replaces with localised ones.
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
    s.updateTexts = [](LocalAchievements::Settings& texts) {
        texts.title = LocalisationSystem::GetLocalisedValue("achievements_title");
        texts.unlockedText = LocalisationSystem::GetLocalisedValue("achievements_unlocked");
        texts.lockedText = LocalisationSystem::GetLocalisedValue("achievements_locked");
        // Finds the flower's number from its position, so the list must keep the order in which
        // FlowerAchievements made it. Entry 0 gets a title with 1 and a description with 2; an
        // entry put in front would shift all the texts after it.
        for (size_t i = 0; i < texts.achievements.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            texts.achievements[i].title =
                LocalisedFormat("achievements_flowerTitle", std::to_string(n));
            texts.achievements[i].description =
                LocalisedFormat("achievements_flowerText", std::to_string(n + 1));
        }
    };
    s.panelArt = "ui/panel/popup";
    s.unlockedArt = "ui/icon/trophy";
    s.lockedArt = "ui/icon/lock";
    s.closeArt = "ui/icon/close";
    return s;
}

namespace {
// Owns the one advert network. It returns the pointer by reference so that callers can fill or
// replace it, and the static inside is created on first use, which avoids depending on the order
// of global initialisation.
std::unique_ptr<SimulatedAdverts>& AdvertsInstance() {
    static std::unique_ptr<SimulatedAdverts> instance;
    return instance;
}
std::unique_ptr<LocalAchievements>& AchievementsInstance() {
    static std::unique_ptr<LocalAchievements> instance;
    return instance;
}
// Asked for only when the achievements are created, so the data path has to be settled by then.
std::filesystem::path AchievementsFile() {
    return std::filesystem::path(Application::persistentDataPath()) / "achievements.json";
}
}  // namespace

// Creates both services anew and registers them. Assigning destroys an instance made earlier, so
// call this before anyone keeps a reference from GameAdverts or GameAchievements.
void InstallOutsideServices() {
    AdvertsInstance() = std::make_unique<SimulatedAdverts>(AdvertNetworkSettings());
    // Receives a bare pointer; ownership stays with AdvertsInstance, which keeps the object until
    // it is replaced or the program ends.
    Adverts::Use(AdvertsInstance().get());
    AchievementsInstance() =
        std::make_unique<LocalAchievements>(AchievementsFile(), AchievementsSettings());
    Achievements::Use(AchievementsInstance().get());
    // Sends the game's links to the desktop's browser and hands its result back to whoever asked
    // for the page.
    Application::settings().openUrl = [](const std::string& url) {
        return DesktopBrowser::Open(url);
    };
}

// Returns the installed network, or creates one with the same settings if there is none. An
// instance made here is not registered through Adverts::Use; only InstallOutsideServices does
// that.
SimulatedAdverts& GameAdverts() {
    if (!AdvertsInstance())
        AdvertsInstance() = std::make_unique<SimulatedAdverts>(AdvertNetworkSettings());
    return *AdvertsInstance();
}

// Works like GameAdverts: an instance created here uses the same file and settings as the
// installed one but is not registered with Achievements.
LocalAchievements& GameAchievements() {
    if (!AchievementsInstance())
        AchievementsInstance() =
            std::make_unique<LocalAchievements>(AchievementsFile(), AchievementsSettings());
    return *AchievementsInstance();
}

}  // namespace help_interface
