// The shell's scene content: sound table values, panel layout and art keys, in one place.
#include "game/scenes/ShellInterface.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/common/ComfortSwitch.h"
#include "game/common/Comforts.h"
#include "game/common/DropDownCommand.h"
#include "game/common/HandBobble3.h"
#include "game/common/PopUpMarker.h"
#include "game/common/ShowCredits.h"
#include "game/common/SoundButtonMechanics.h"
#include "game/common/SoundManager.h"
#include "game/common/SoundSynth.h"
#include "game/common/TurnDebugOnAndOff.h"
#include "game/localisation/CheckSystemLocalisation.h"
#include "game/localisation/LangaugeButtonSpecificMechanics.h"
#include "game/localisation/LanguageButtonMechanics.h"
#include "game/localisation/LocalisationAssets.h"
#include "game/localisation/LocalisationFonts.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/menus/KeyboardFocus.h"
#include "game/profile/ResetGameData.h"
#include "game/scenes/UiBlocks.h"

using namespace engine;
using namespace ui_blocks;

namespace shell_interface {

namespace {

// ---- tuning ----

struct SoundLevel {
    // Serves both as the sound's name in the finished table and as the key given to
    // SoundSynth::Clip, so renaming a row changes both.
    const char* name;
    float volume;
    // True only for the two music rows.
    bool loop;
};

// Clicks and ticks sit under the music; rewards stand out over it.
constexpr SoundLevel kSoundLevels[] = {
    {"selectSFX1", 0.7f, false},
    {"neg1", 0.8f, false},
    {"Alert", 0.8f, false},
    {"coinSFX", 0.6f, false},
    {"winSFX", 0.9f, false},
    {"Bell", 0.8f, false},
    {"PetalFound", 0.9f, false},
    {"FlowerCompletedBeg", 0.9f, false},
    {"FlowerCompleted", 1.0f, false},
    {"SecretFound", 0.9f, false},
    {"Sign", 0.8f, false},
    {"grassSFX1", 0.5f, false},
    {"grassSFX2", 0.5f, false},
    {"WoodSFX1", 0.6f, false},
    {"WoodSFX2", 0.6f, false},
    {"WheelClick1", 0.5f, false},
    {"WheelClick2", 0.5f, false},
    {"MechanicalAdButton", 0.8f, false},
    {"Music1", 0.45f, true},
    {"Music2", 0.45f, true},
};

constexpr int kDropDownSortingOrder = 10;  // the drop-down layer draws over the scene's canvas
constexpr float kDropSeconds = 0.3f;
// Shared by the drop-downs and their sub-panels. The title, close button and back button are
// placed from its halves (470 and 690) and follow a change; the entry rows are not, so check
// kFirstEntryAt and kEntryStep by hand.
constexpr Vector2 kPanelSize{940, 1380};
constexpr Vector2 kPanelOpenAt{0, -120};
// With the panel centred here, its bottom edge is at 1750 - 690 = 1060, clear of a 1920-high
// screen whose top is at 960. A taller panel needs a larger value.
constexpr Vector2 kPanelClosedAt{0, 1750};     // above the top of the screen
// The sub-panel's left edge is then at 1100 - 470 = 630 from its parent's centre, past the 540
// that is half of a 1080-wide screen.
constexpr Vector2 kSubPanelClosedAt{1100, 0};  // off to the right of its panel
constexpr Vector2 kTopBarButtonSize{130, 130};
constexpr Vector2 kEntrySize{680, 120};
// Entries are 120 high, so this leaves a gap of 12 between them.
constexpr float kEntryStep = 132;
// The centre of row 0, measured up from the panel's centre. Its top edge is at 460, which is 50
// below the bottom of the title's box at 510.
constexpr float kFirstEntryAt = 400;
constexpr int kTitleFontSize = 72;
constexpr int kEntryFontSize = 50;
constexpr int kBodyFontSize = 40;

constexpr Color kPanelColour{0.96f, 0.94f, 0.88f, 1};
constexpr Color kEntryColour{0.36f, 0.6f, 0.42f, 1};
constexpr Color kEntryLabelColour{1, 1, 1, 1};
// The label colour of ordinary entries; the current language's button is greyed by its own
// component.
constexpr Color kLanguageLabelColour{0.26f, 0.32f, 0.35f, 1};
constexpr Color kTitleColour{0.26f, 0.32f, 0.35f, 1};

// Language buttons show each language in its own words, whatever the current language.
struct LanguageLabel {
    const char* languageKey;
    const char* nativeName;
};
// LanguagePanel walks this table by index up to LocalisationSystem::kLanguageCount, so it needs at
// least that many rows, and the row order is the order of the buttons. The key goes unchanged into
// the button's object name and its component, so a changed spelling here changes both.
constexpr LanguageLabel kLanguageLabels[] = {
    {"English", "English"}, {"French", "Français"},  {"Spanish", "Español"},
    {"German", "Deutsch"},  {"Dutch", "Nederlands"}, {"Russian", "Русский"},
    {"Thai", "ไทย"},        {"Japan", "日本語"},     {"Portueguese", "Português"},
    {"Chinese", "中文"},    {"Italian", "Italiano"}, {"Indonesian", "Bahasa Indonesia"},
    {"Turkish", "Türkçe"},  {"Korean", "한국어"},
};

// ---- pieces of the panels ----

// An entry of a panel: a wide button with a localised label.
Button* Entry(GameObject& panel, const std::string& name, const std::string& key, int row) {
    // Rows run downwards from row 0: row 2 is centred at 400 - 2 * 132 = 136.
    Button* b = MakeButton(panel, name, kEntrySize, {0, kFirstEntryAt - row * kEntryStep}, "",
                           kEntryColour);
    // The settings code looks this label up again by the name "Text" to make room for an icon, so
    // the name must stay as it is.
    LocalisedLabel(*b->gameObject(), "Text", key, kEntryFontSize, kEntryLabelColour, kEntrySize);
    return b;
}

// Centred at (395, 615), which leaves 20 between the 110-wide button and the panel's top and right
// edges. The caller connects the click.
Button* CloseButton(GameObject& panel, const std::string& name) {
    return MakeButton(panel, name, {110, 110}, {kPanelSize.x / 2 - 75, kPanelSize.y / 2 - 75},
                      "ui/close", Color::white());
}

// Centred at y = -690 + 110 = -580, so its lower edge is 50 above the panel's bottom. The caller
// connects it to whatever component opened the sub-panel.
Button* BackButton(GameObject& panel, const std::string& name) {
    Button* b = MakeButton(panel, name, {420, 120}, {0, -kPanelSize.y / 2 + 110}, "", kEntryColour);
    LocalisedLabel(*b->gameObject(), "Text", "menu_back", kEntryFontSize, kEntryLabelColour,
                   {420, 120});
    return b;
}

// The width gives up 130 on each side. The title's box therefore ends at x = 340, exactly where
// the close button's left edge begins (395 - 55), and long titles keep out from under it.
void Title(GameObject& panel, const std::string& key) {
    LocalisedLabel(panel, "Text", key, kTitleFontSize, kTitleColour, {kPanelSize.x - 260, 140},
                   {0, kPanelSize.y / 2 - 110});
}

// A panel that slides between two anchored positions when its animator flag changes.
GameObject* SlidingPanel(GameObject& parent, const std::string& name, const std::string& flag,
                         Vector2 openAt, Vector2 closedAt, bool active) {
    // Created at closedAt, so the first opening slides in from there like later ones. The position
    // must match the closed target given to AnimateDrop below.
    GameObject* panel = Widget(parent, name, kPanelSize, closedAt, active);
    Picture(*panel, "", kPanelColour);
    AnimateDrop(*panel, flag, openAt, closedAt, kDropSeconds);
    return panel;
}

// Finds an existing layer by its name first, so repeated calls for one canvas share a single layer
// and a single Canvas component instead of stacking new ones.
GameObject* DropDownLayer(GameObject& canvas) {
    if (Transform* existing = canvas.transform().Find("DropDownLayer"))
        return existing->gameObject();
    GameObject* layer = FillParent(canvas, "DropDownLayer");
    auto* c = layer->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = kDropDownSortingOrder;
    return layer;
}

// The panel is itself active, but as a child of the settings panel it stays hidden while that one
// is inactive. Its own flag only decides whether it is slid in over its parent or parked to the
// right.
GameObject* LanguagePanel(GameObject& settingsPanel) {
    GameObject* panel = SlidingPanel(settingsPanel, "LanguageMenu", "LanguageDropDown", {0, 0},
                                     kSubPanelClosedAt, true);
    Title(*panel, "languageMenu_title");
    const Vector2 size{400, 115};
    // The bound is the language system's count and not the table's length: raising the count
    // without adding a row to kLanguageLabels would read past its end.
    for (int i = 0; i < LocalisationSystem::kLanguageCount; ++i) {
        const LanguageLabel& l = kLanguageLabels[i];
        // Fills two columns from left to right, then down. Index 5 gives column 1 and row 2, so
        // the button is at x = 215, y = 430 - 260 = 170; 400-wide buttons at -215 and 215 leave 30
        // between the columns.
        const int column = i % 2, row = i / 2;
        Button* b = MakeButton(*panel, std::string("Language_") + l.languageKey, size,
                               {column == 0 ? -215.0f : 215.0f, 430 - row * 130.0f}, "",
                               Color{0.9f, 0.88f, 0.8f, 1});
        Label(*b->gameObject(), "Text", l.nativeName, kEntryFontSize - 6, kLanguageLabelColour,
              size);
        // Each button has a component of its own holding its key, which lets the one shared
        // handler know which language was tapped.
        auto* choice = b->gameObject()->AddComponent<LangaugeButtonSpecificMechanics>();
        choice->languageKey = l.languageKey;
        OnClick(*b, choice, &LangaugeButtonSpecificMechanics::LoadSpecificLanguage);
    }
    return panel;
}

// The text box is 820 high and centred 40 up, so it runs from 450 down to -370, between the
// title's box (down to 510) and the back button (from -520).
GameObject* CreditsPanel(GameObject& settingsPanel) {
    GameObject* panel = SlidingPanel(settingsPanel, "CreditsMenu", "CreditsDropDown", {0, 0},
                                     kSubPanelClosedAt, true);
    Title(*panel, "creditsMenu_title");
    LocalisedLabel(*panel, "Text", "creditsMenu_text", kBodyFontSize, kTitleColour,
                   {kPanelSize.x - 120, 820}, {0, 40});
    return panel;
}

}  // namespace

// Every call asks SoundSynth for all the clips again, so call it only when a table is needed, as
// AddSoundManager does. Fields not set in the loop keep Sound's defaults.
std::vector<Sound> GameSoundTable() {
    std::vector<Sound> table;
    for (const SoundLevel& level : kSoundLevels) {
        Sound s;
        s.name = level.name;
        s.clip = SoundSynth::Clip(level.name);
        s.volume = level.volume;
        s.loop = level.loop;
        table.push_back(std::move(s));
    }
    return table;
}

// The table is given only while SoundManager::instance is unset after the component has been
// added. If the first player set it during AddComponent, that player would be left without sounds.
// The returned pointer may belong to a short-lived copy, so do not keep it as the shared player.
SoundManager* AddSoundManager() {
    auto* player = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // A copy that a later scene brings along removes itself at once; only the first needs
    // the table.
    if (!SoundManager::instance) player->sounds = GameSoundTable();
    return player;
}

// Five fonts are resolved, for the scripts of Russian, Thai, Japanese, Chinese and Korean. The
// other languages of kLanguageLabels get no font of their own here, so a new language in another
// script needs a field and a line too.
LocalisationAssets* AddLocalisationAssets() {
    auto* assets = GameObject::Create("LocalisationAssets")->AddComponent<LocalisationAssets>();
    assets->font_RU = LocalisationFonts::Resolve(LocalisationFonts::kCyrillicFamily);
    assets->font_TH = LocalisationFonts::Resolve(LocalisationFonts::kThaiFamily);
    assets->font_JP = LocalisationFonts::Resolve(LocalisationFonts::kJapaneseFamily);
    assets->font_CN = LocalisationFonts::Resolve(LocalisationFonts::kChineseFamily);
    assets->font_KO = LocalisationFonts::Resolve(LocalisationFonts::kKoreanFamily);
    return assets;
}

// The first-run language check is deliberately not among these, because only the start scene adds
// it.
void AddShellObjects() {
    AddSoundManager();
    AddLocalisationAssets();
    GameObject::Create("KeyboardFocus")->AddComponent<KeyboardFocus>();
}

CheckSystemLocalisation* AddFirstRunLanguageCheck() {
    return GameObject::Create("CheckSystemLocalisation")->AddComponent<CheckSystemLocalisation>();
}

// Settings and store are built by the same pattern: a button in the top bar, then a dimmer and a
// sliding panel in the layer, then the panel's contents, and last a command component that
// receives pointers to all of them. The command comes last because it needs the finished parts.
TopBarMenus BuildTopBarMenus(GameObject& canvas, GameObject& topBar, Vector2 settingsButtonAt,
                             Vector2 storeButtonAt, GameObject* profileSparks) {
    TopBarMenus m;
    GameObject* layer = DropDownLayer(canvas);

    // ---- settings ----
    Button* settingsButton = MakeButton(topBar, "Settings_Button", kTopBarButtonSize,
                                        settingsButtonAt, "ui/topbar_settings", Color::white());
    m.settingsButton = settingsButton->gameObject();
    // Made before its panel in the same layer, so that the panel lies over the darkened screen and
    // not under it.
    UIImage* settingsDimmer = Dimmer(*layer, "Settings_BG_Fade");
    // Starts inactive, which keeps all its entries and sub-panels inactive too until the panel is
    // first activated. The store panel below instead starts active and merely off screen.
    GameObject* settings = SlidingPanel(*layer, "SettingsMenu", "SettingsDropDown", kPanelOpenAt,
                                        kPanelClosedAt, false);
    settings->AddComponent<SettingsPopUp>();
    settings->AddComponent<SettingsRetreatBehaviors>();
    m.settingsPanel = settings;
    Title(*settings, "settingsMenu_title");

    Button* sound = Entry(*settings, "Sound_Button", "settingsMenu_sound", 0);
    auto* soundSwitch = sound->gameObject()->AddComponent<SoundButtonMechanics>();
    soundSwitch->soundOnImage.key = "ui/sound_on";
    soundSwitch->soundOffImage.key = "ui/sound_off";
    // Centred at x = -340 + 70 = -270 inside the 680-wide entry. The picture passes touches
    // through, so a tap on the icon still reaches the button beneath.
    GameObject* soundIcon =
        Widget(*sound->gameObject(), "SoundIcon", {96, 96}, {-kEntrySize.x / 2 + 70, 0});
    soundSwitch->buttonImage =
        Picture(*soundIcon, "ui/sound_on", Color::white(), Touches::PassThrough);
    OnClick(*sound, soundSwitch, &SoundButtonMechanics::SoundButtonOnClick);

    Button* language = Entry(*settings, "Language_Button", "settingsMenu_language", 1);
    // Its languageMenu is still unset here and is filled in further down, once LanguagePanel has
    // made the panel.
    auto* languageMechanics = language->gameObject()->AddComponent<LanguageButtonMechanics>();
    OnClick(*language, languageMechanics, &LanguageButtonMechanics::LanguageMenu_Activate);

    // The comforts: each a switch of its own preferences key, a tick when on, a cross when off.
    struct ComfortEntry {
        const char* name;
        const char* labelKey;
        const char* prefsKey;
    };
    const ComfortEntry comfortEntries[] = {
        {"Assist_Button", "settingsMenu_assist", comforts::kAssist},
        {"QuickResults_Button", "settingsMenu_quickResults", comforts::kQuickResults},
        {"Symbols_Button", "settingsMenu_symbols", comforts::kKindSymbols},
    };
    // Sound and language hold rows 0 and 1. The counter then runs on through the comforts (2 to
    // 4), credits (5), privacy (6) and reset (7), so an added comfort pushes the later rows down.
    // Row 7 ends at 400 - 924 - 60 = -584 and the version label begins at -595, so another row
    // would overlap it.
    int row = 2;
    for (const ComfortEntry& c : comfortEntries) {
        Button* entry = Entry(*settings, c.name, c.labelKey, row++);
        // The label makes room for the tick on the left.
        if (auto* label = RectTransform::Of(*entry->transform().Find("Text")->gameObject())) {
            // The label becomes 550 wide around x = 45, so its left edge is at -230. The icon's
            // right edge is at -284 + 36 = -248, which leaves 18 between them.
            label->SetSizeDelta({kEntrySize.x - 130, kEntrySize.y});
            label->SetAnchoredPosition({45, 0});
        }
        auto* comfort = entry->gameObject()->AddComponent<ComfortSwitch>();
        comfort->prefsKey = c.prefsKey;
        comfort->onImage.key = "ui/icon/check";
        comfort->offImage.key = "ui/icon/close";
        GameObject* state =
            Widget(*entry->gameObject(), "StateIcon", {72, 72}, {-kEntrySize.x / 2 + 56, 0});
        comfort->stateImage =
            Picture(*state, "ui/icon/close", Color::white(), Touches::PassThrough);
        OnClick(*entry, comfort, &ComfortSwitch::SwitchOnClick);
    }

    Button* credits = Entry(*settings, "Credits_Button", "settingsMenu_credits", row++);
    // As with the language entry, creditsMenu is filled in only after CreditsPanel has run.
    auto* showCredits = credits->gameObject()->AddComponent<ShowCredits>();
    OnClick(*credits, showCredits, &ShowCredits::CreditsOnClick);

    Button* privacy = Entry(*settings, "Privacy_Button", "settingsMenu_privacy", row++);
    auto* policy = privacy->gameObject()->AddComponent<ShowPrivacyPolicy>();
    policy->host = kPublisherSite;
    // A lambda is used because this entry plays its click sound itself before opening the page. It
    // captures a Handle and tests it at the time of the tap; if the component is gone by then,
    // only the sound plays.
    privacy->onClick.AddListener([h = Handle<ShowPrivacyPolicy>(policy)] {
        PlayNamedSound("selectSFX1");
        if (h) h->OpenPrivacyPolicy();
    });

    // The small version label in the panel's corner. In a developer's run (the debug tools
    // allowed) it is the debug switch: tapping it flips debugging; green means on. For everyone
    // else it is only the version, and no tap reaches the debug tools.
    Button* debugSwitch =
        MakeButton(*settings, "Debug_Switch", {200, 70},
                   {-kPanelSize.x / 2 + 130, -kPanelSize.y / 2 + 60}, "", kEntryColour);
    Label(*debugSwitch->gameObject(), "Text", "v" + Application::version(), 32, kEntryLabelColour,
          {200, 70});
    if (debug_tools::Allowed()) {
        auto* debug = debugSwitch->gameObject()->AddComponent<TurnDebugOnAndOff>();
        OnClick(*debugSwitch, debug, &TurnDebugOnAndOff::SwitchDebugOnOrOff);
    } else {
        // Both steps are needed: the first stops the button from answering, the second stops its
        // picture from taking the touch. The label's text already ignores touches, because Label
        // turns that off.
        debugSwitch->SetInteractable(false);
        if (auto* image = debugSwitch->GetComponent<UIImage>()) image->raycastTarget = false;
    }

    // The debug group lives on the always-active layer so that it looks at "DebugOn" when the
    // scene starts; its reset button sits in the panel, the on-screen reset on the layer.
    GameObject* debugGroup = Widget(*layer, "DebugButtons", {0, 0}, {0, 0});
    auto* debugManager = debugGroup->AddComponent<DebugManager>();
    // The row is used up even while the button is hidden, so nothing moves when debugging is
    // switched on.
    Button* reset = Entry(*settings, "Reset_Button", "debugMenu_resetData", row++);
    reset->gameObject()->SetActive(false);
    auto* resetData = reset->gameObject()->AddComponent<ResetGameData>();
    OnClick(*reset, resetData, &ResetGameData::ResetGameDataOnClick);
    GameObject* gui = GameObject::Create("PlayerDataDebugGUI", &debugGroup->transform());
    gui->AddComponent<PlayerDataDebugGUI>();
    gui->SetActive(false);
    // The two objects have different parents, the settings panel and this group, so the manager is
    // given an explicit list and cannot go by its children.
    debugManager->debugButtons = {reset->gameObject(), gui};

    Button* closeSettings = CloseButton(*settings, "Settings_Close");
    // Made after the entries and the close button. A sub-panel has its parent's size and opens at
    // (0, 0), so it covers them completely, which is why each one needs a back button.
    m.languagePanel = LanguagePanel(*settings);
    m.creditsPanel = CreditsPanel(*settings);
    // Completes the two components made earlier with the entries. The same component opens its
    // sub-panel from the entry and closes it from the back button.
    languageMechanics->languageMenu = m.languagePanel;
    showCredits->creditsMenu = m.creditsPanel;
    Button* languageBack = BackButton(*m.languagePanel, "Language_Back");
    OnClick(*languageBack, languageMechanics, &LanguageButtonMechanics::LanguageMenu_Cancel);
    Button* creditsBack = BackButton(*m.creditsPanel, "Credits_Back");
    OnClick(*creditsBack, showCredits, &ShowCredits::Credits_Cancel);

    // The command sits on the top-bar button and not on the panel, since the panel starts
    // inactive. It answers both that button and the panel's close button, and it holds the
    // sub-panels as well.
    auto* settingsCommand = m.settingsButton->AddComponent<SettingsCommand>();
    settingsCommand->settingsMenu = settings;
    settingsCommand->languageMenu = m.languagePanel;
    settingsCommand->creditsMenu = m.creditsPanel;
    settingsCommand->settingsButton = settingsButton;
    settingsCommand->BG_Fade_IMG = settingsDimmer;
    settingsCommand->dimmedAlpha = kDropDownDimmedAlpha;
    settingsCommand->fadeSeconds = kDropDownFadeSeconds;
    // May be null: the header's default is no sparkle effect, and the pointer is passed on as it
    // came.
    settingsCommand->profileSparks = profileSparks;
    OnClick(*settingsButton, settingsCommand, &SettingsCommand::SettingsOnClick);
    OnClick(*closeSettings, settingsCommand, &SettingsCommand::Settings_Cancel);
    m.settings = settingsCommand;

    // ---- store ----
    Button* storeButton = MakeButton(topBar, "Store_Button", kTopBarButtonSize, storeButtonAt,
                                     "ui/topbar_store", Color::white());
    m.storeButton = storeButton->gameObject();
    // Reaches 48 + 28 = 76 from the button's centre while the button ends at 65, so the badge
    // overhangs the corner by 11. It and the glow pass touches through to the button.
    GameObject* badge = Widget(*m.storeButton, "AlertSign", {56, 56}, {48, 48}, false);
    Picture(*badge, "ui/alert_badge", Color::white(), Touches::PassThrough);
    GameObject* effect = Widget(*m.storeButton, "AlertEffect", {160, 160}, {0, 0}, false);
    Picture(*effect, "effects/alert_glow", Color{1, 0.9f, 0.5f, 0.6f}, Touches::PassThrough);
    m.storeAlertSign = badge;
    m.storeAlertEffect = effect;

    UIImage* storeDimmer = Dimmer(*layer, "Store_BG_Fade");
    GameObject* store =
        SlidingPanel(*layer, "StoreMenu", "StoreDropDown", kPanelOpenAt, kPanelClosedAt, true);
    store->AddComponent<StorePopUp>();
    m.storePanel = store;
    Title(*store, "storeMenu_title");
    // An empty area 860 wide and 1060 high for the scene to fill. Its top is at -40 + 530 = 490,
    // which is 20 below the title's box.
    m.storeContent =
        Widget(*store, "StoreContent", {kPanelSize.x - 80, kPanelSize.y - 320}, {0, -40});
    Button* closeStore = CloseButton(*store, "Store_Close");

    auto* storeCommand = m.storeButton->AddComponent<StoreButtonCommand>();
    storeCommand->storeMenu = store;
    storeCommand->storeButton = storeButton;
    storeCommand->BG_Fade_IMG = storeDimmer;
    storeCommand->dimmedAlpha = kDropDownDimmedAlpha;
    storeCommand->fadeSeconds = kDropDownFadeSeconds;
    // The same two objects are returned in the result, so the scene and this command act on one
    // badge and one glow.
    storeCommand->AlertSign = badge;
    storeCommand->AlertEffect = effect;
    storeCommand->profileSparks = profileSparks;
    OnClick(*storeButton, storeCommand, &StoreButtonCommand::StoreOnClick);
    OnClick(*closeStore, storeCommand, &StoreButtonCommand::Store_Cancel);
    m.store = storeCommand;
    return m;
}

HandBobble3* BuildHelpingHand(GameObject& parent, Vector2 anchoredPosition,
                              std::function<int()> hintCounter) {
    GameObject* hand = Widget(parent, "HelpingHand", {150, 150}, anchoredPosition);
    // Alpha 0 makes the hand invisible while its object stays active, and passing touches through
    // keeps it from blocking what lies beneath.
    Picture(*hand, "ui/hand_point", Color{1, 1, 1, 0}, Touches::PassThrough);
    auto* bobble = hand->AddComponent<HandBobble3>();
    // The function is stored for later calls, so whatever it captures must live as long as the
    // hand.
    bobble->hintButton = std::move(hintCounter);
    bobble->moveTimer = 0.35f;
    return bobble;
}

}  // namespace shell_interface
