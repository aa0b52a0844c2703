// The profile's scene content: names, layout, colours and art keys of the profile button, the
// account form and the statistics card, and the wiring of their components.
#include "game/scenes/ProfileInterface.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/common/ScreenShake.h"
#include "game/profile/CheckForUserName.h"
#include "game/profile/CheckForUserNameButton.h"
#include "game/profile/CheckForUserNameText.h"
#include "game/profile/PlayFabControler.h"
#include "game/profile/PlayTimerMechanics.h"
#include "game/profile/PlayfabMenus.h"
#include "game/profile/ProfileButtonCommand.h"
#include "game/profile/ProfileConfirmation.h"
#include "game/profile/ProfileMechanics.h"
#include "game/profile/ProfileTextField.h"
#include "game/scenes/UiBlocks.h"

using namespace engine;
using namespace ui_blocks;

namespace profile_interface {

namespace {

// ---- colours and art ----

constexpr Color kPanelColour{0.96f, 0.94f, 0.88f, 1};
// The ink colour is shared by the field hints, the typed text, the title, the prompt, the
// statistics and the confirmation notice, so a change here shows well beyond the form.
constexpr Color kInkColour{0.26f, 0.32f, 0.35f, 1};
constexpr Color kFieldColour{1, 1, 1, 1};
constexpr Color kHintColour{0.55f, 0.58f, 0.6f, 1};
constexpr Color kErrorColour{0.8f, 0.2f, 0.15f, 1};
constexpr Color kButtonLabelColour{1, 1, 1, 1};
constexpr Color kCardColour{0.98f, 0.96f, 0.9f, 1};

// The round plate of the top bar, as its neighbours have.
constexpr const char* kButtonArt = "ui/topbar_profile";
// One picture serves twice on the profile button, as the sparkle and as the alert effect. The two
// differ in size and tint, so replacing the art changes both.
constexpr const char* kSparksArt = "ui/fx/spark";
constexpr const char* kAlertArt = "ui/icon/alert";
constexpr const char* kPanelArt = "ui/panel/dropdown";
constexpr const char* kCloseArt = "ui/icon/close";
constexpr const char* kSetupArt = "ui/button/green";
constexpr const char* kRecoverArt = "ui/button/blue";
constexpr const char* kConnectionArt = "ui/icon/no_internet";
constexpr const char* kConfirmationArt = "ui/panel/dialog";

constexpr int kTitleFontSize = 72;
// Used for the prompt, the field hints, the statistic captions and the confirmation text. A larger
// size has to fit the smallest of their boxes, the 50-pixel-high hint.
constexpr int kBodyFontSize = 40;
// Also sizes the values on the statistics card, not just the text typed into the form.
constexpr int kFieldFontSize = 44;
constexpr int kErrorFontSize = 32;
constexpr int kActionFontSize = 50;

// One input of the form: a white box with the text, a hint above it and its error below.
struct FieldParts {
    ProfileTextField* field = nullptr;
    // The label's whole object rather than its Text, because the error is shown and hidden by
    // switching the object on and off.
    GameObject* error = nullptr;
};

// The hint sits just above its box and the error just below it, inside the step between two
// fields, so a field's error never covers the next field's hint.
FieldParts Field(GameObject& form, const std::string& name, const std::string& hintKey,
                 const std::string& errorKey, float y, bool masked) {
    FieldParts parts;
    // With y = 300 the box covers 245 to 355 and this hint 360 to 410. The error below covers 200
    // to 240, and the next field, 220 lower at 80, has its hint from 140 to 190, which leaves 10
    // pixels between them. Raising a height without raising kFieldStep uses up that gap.
    LocalisedLabel(form, name + "Hint", hintKey, kBodyFontSize, kInkColour,
                   {kFieldSize.x, kFieldHintHeight},
                   {0, y + kFieldSize.y / 2 + 5 + kFieldHintHeight / 2});
    GameObject* box = Widget(form, name + "Field", kFieldSize, {0, y});
    Picture(*box, "", kFieldColour);
    // The label is 40 narrower than the box, which keeps the text 20 pixels from either side.
    Text* text = Label(*box, name + "Text", "", kFieldFontSize, kInkColour,
                       {kFieldSize.x - 40, kFieldSize.y});
    // What the player types is shown as typed, never read as markup.
    text->richText = false;
    // The input component sits on the box and writes into the label, a child of the box, so the
    // two are joined by hand here.
    parts.field = box->AddComponent<ProfileTextField>();
    parts.field->textLabel = text;
    parts.field->masked = masked;
    parts.field->caretBlinkSeconds = kCaretBlinkSeconds;
    parts.field->placeholder = "";
    parts.error = LocalisedLabel(form, name + "Error", errorKey, kErrorFontSize, kErrorColour,
                                 {kFieldSize.x, kFieldErrorHeight},
                                 {0, y - kFieldSize.y / 2 - 5 - kFieldErrorHeight / 2})
                      ->gameObject();
    // Starts hidden, so a fresh form shows no errors. The caller passes this object to the form
    // component, which needs it to bring the error up.
    parts.error->SetActive(false);
    return parts;
}

// Builds the card from a table, one caption and one value label per row, and stores the card's
// component in `parts`. The card hangs from the top edge of the page, so its vertical offset is
// measured from there and not from the centre.
void BuildStatistics(GameObject& profilePage, ProfileParts& parts) {
    GameObject* card =
        Widget(profilePage, "ProfileStatistics", kStatisticsSize, {0, kStatisticsTop}, kTopEdge);
    Picture(*card, "", kCardColour, Touches::PassThrough);
    // Has to exist before the table below, whose rows hold the addresses of this component's own
    // label fields.
    auto* stats = card->AddComponent<ProfileMechanics>();
    struct Row {
        const char* name;
        const char* captionKey;
        Handle<Text>* label;
    };
    // A new statistic needs a label field in ProfileMechanics, a row here and room on the card:
    // each row moves the next one down by 110.
    const Row rows[] = {
        {"CampaignPercentage", "menuTitle_campaign", &stats->campaignPercentageText},
        {"MysteryFlowers", "profileStats_flowers", &stats->mysteryFlowersText},
        {"PuzzlesSolved", "profileStats_puzzles", &stats->puzzlesSolvedText},
        {"TotalGold", "profileStats_gold", &stats->totalGoldText},
        {"TimePlayed", "profileStats_time", &stats->timePlayedText},
    };
    // The card is 620 high, so the first row is centred at 310 - 90 = 220 and the five rows fall
    // at 220, 110, 0, -110 and -220, evenly about the middle.
    float y = kStatisticsSize.y / 2 - 90;
    for (const Row& row : rows) {
        Text* caption = LocalisedLabel(*card, std::string(row.name) + "Caption", row.captionKey,
                                       kBodyFontSize, kInkColour, {520, 90}, {-200, y});
        // Caption and value align to opposite edges of the card. The caption box spans -460 to 60
        // and the value box 90 to 450, so the two columns stay 30 pixels apart.
        caption->alignment = TextAnchor::MiddleLeft;
        Text* value = Label(*card, std::string(row.name) + "Text", "", kFieldFontSize, kInkColour,
                            {360, 90}, {270, y});
        value->alignment = TextAnchor::MiddleRight;
        *row.label = value;
        y -= kStatisticStep;
    }
    parts.statistics = stats;
}

}  // namespace

// Creates both objects on every call without looking for earlier ones.
void AddProfileSharedInstances() {
    GameObject::Create("PlayTimerMechanics")->AddComponent<PlayTimerMechanics>();
    GameObject::Create("PlayFabControler")->AddComponent<PlayFabControler>();
}

// Works from the button outwards: the button and its badges, the panel and the command that drives
// it, the form inside the panel, the notice and last the statistics card. The order matters where
// a later part takes a pointer to an earlier one, as the form does with the command.
ProfileParts BuildProfileInterface(GameObject& topBar, GameObject& dropDownLayer,
                                   GameObject& profilePage, Vector2 buttonAt) {
    ProfileParts parts;

    // ---- the top-bar button ----
    Button* profileButton = MakeButton(topBar, "Profile_Button", {130, 130}, buttonAt, kButtonArt);
    parts.profileButton = profileButton->gameObject();
    // A small sparkle at the plate's lower corner invites a profile without hiding the icon.
    GameObject* sparks = Widget(*parts.profileButton, "ProfileSparks", {80, 80}, {44, -40});
    Picture(*sparks, kSparksArt, Color{1, 0.95f, 0.6f, 0.8f}, Touches::PassThrough);
    parts.sparks = sparks;
    // Centred 48 right and up on a plate of half-width 65, the 56-pixel sign reaches 76 and so
    // overhangs the corner by 11. It lets touches through, so a tap on it still reaches the
    // button.
    GameObject* alert = Widget(*parts.profileButton, "ProfileAlertSign", {56, 56}, {48, 48});
    Picture(*alert, kAlertArt, Color::white(), Touches::PassThrough);
    GameObject* alertEffect =
        Widget(*parts.profileButton, "ProfileAlertEffect", {160, 160}, {0, 0}, false);
    Picture(*alertEffect, kSparksArt, Color{1, 0.9f, 0.5f, 0.6f}, Touches::PassThrough);

    // ---- the dimmer and the drop-down panel ----
    UIImage* dimmerImage = Dimmer(dropDownLayer, "Profile_BG_Fade");

    // Placed closed at y = 1750: half its height is 690, so its lower edge is at 1060, beyond the
    // 960 that is half the 1920-high canvas. A taller panel needs a higher closed position or its
    // edge will show.
    GameObject* menu = Widget(dropDownLayer, "ProfileMenu", kMenuSize, kMenuClosedAt);
    Picture(*menu, kPanelArt, kPanelColour);
    AnimateDrop(*menu, ProfileButtonCommand::kDropDownParameter, kMenuOpenAt, kMenuClosedAt,
                kDropSeconds);
    parts.menu = menu;

    // The command sits on the button but also serves the panel, since the close button calls it
    // and the form holds a pointer to it.
    auto* command = parts.profileButton->AddComponent<ProfileButtonCommand>();
    command->profileMenu = menu;
    command->profileButton = profileButton;
    command->BG_Fade_IMG = dimmerImage;
    command->dimmedAlpha = kDimmedAlpha;
    command->fadeSeconds = kDimmerFadeSeconds;
    command->alertDelaySeconds = kAlertDelaySeconds;
    command->sparks = sparks;
    command->AlertSign = alert;
    command->AlertEffect = alertEffect;
    OnClick(*profileButton, command, &ProfileButtonCommand::ProfileOnClick);
    parts.command = command;

    // The form shakes inside the panel, which stays where its drop put it.
    GameObject* form = FillParent(*menu, "ProfileMenuContent");
    auto* shake = form->AddComponent<ScreenShake>();

    Text* title = LocalisedLabel(*form, "ProfileTitle", "menuTitle_profile", kTitleFontSize,
                                 kInkColour, {760, 120}, {0, kMenuSize.y / 2 - 100});
    title->gameObject()->AddComponent<CheckForUserNameText>();
    Text* prompt = LocalisedLabel(*form, "ProfilePrompt", "profileMenu_prompt", kBodyFontSize,
                                  kInkColour, {760, 110}, {0, kMenuSize.y / 2 - 210});
    prompt->gameObject()->AddComponent<CheckForUserName>();

    // The form's references are filled in step by step from here down to the confirmation notice,
    // so it is complete only once all of that has run.
    auto* menus = form->AddComponent<PlayfabMenus>();
    menus->screenShake = shake;
    menus->shakeSeconds = kRefusalShakeSeconds;
    menus->shakeMagnitude = kRefusalShakeMagnitude;
    menus->profileButtonCommand = command;

    // The three fields are centred at 300, 80 and -140, and the password is the one that is
    // masked.
    FieldParts email =
        Field(*form, "Email", "profileMenu_email", "profileMenu_emailError", kFirstFieldY, false);
    FieldParts password = Field(*form, "Password", "profileMenu_password",
                                "profileMenu_passwordError", kFirstFieldY - kFieldStep, true);
    FieldParts username = Field(*form, "Username", "profileMenu_username",
                                "profileMenu_usernameError", kFirstFieldY - 2 * kFieldStep, false);
    // The listeners capture a handle and test it before each call, so an edit that ends when the
    // form is gone does nothing.
    Handle<PlayfabMenus> formHandle(menus);
    email.field->onEndEdit.AddListener([formHandle](const std::string& text) {
        if (formHandle) formHandle->GetUserEmail(text);
    });
    password.field->onEndEdit.AddListener([formHandle](const std::string& text) {
        if (formHandle) formHandle->GetUserPassword(text);
    });
    username.field->onEndEdit.AddListener([formHandle](const std::string& text) {
        if (formHandle) formHandle->GetUserName(text);
    });
    menus->emailError = email.error;
    menus->passwordError = password.error;
    menus->usernameError = username.error;
    parts.emailField = email.field;
    parts.passwordField = password.field;
    parts.usernameField = username.field;

    // Centred at -290, it covers -335 to -245. That fits between the username error, which ends at
    // -240, and the action buttons, whose top is at -355.
    GameObject* connection = Widget(*form, "ConnectionError", {760, 90}, {0, kActionsY + 130});
    GameObject* connectionIcon = Widget(*connection, "ConnectionIcon", {80, 80}, {-330, 0});
    Picture(*connectionIcon, kConnectionArt, Color::white(), Touches::PassThrough);
    LocalisedLabel(*connection, "ConnectionText", "profileMenu_connectionError", kErrorFontSize,
                   kErrorColour, {640, 90}, {40, 0});
    // Hiding the parent hides the icon and the text together, so the form has one object to
    // switch.
    connection->SetActive(false);
    menus->connectionError = connection;

    // At 380 wide and centred on -200 and 200, the two action buttons leave a 20-pixel gap in the
    // middle.
    Button* setup =
        MakeButton(*form, "SetupAccountButton", kActionSize, {-200, kActionsY}, kSetupArt);
    menus->setupAccountButton = setup;
    menus->setupText = LocalisedLabel(*setup->gameObject(), "SetupText", "profileMenu_setup",
                                      kActionFontSize, kButtonLabelColour, kActionSize);
    setup->gameObject()->AddComponent<CheckForUserNameButton>();
    OnClick(*setup, menus, &PlayfabMenus::OnClickSetup);

    Button* recover =
        MakeButton(*form, "RecoverAccountButton", kActionSize, {200, kActionsY}, kRecoverArt);
    menus->recoverAccountButton = recover;
    menus->recoverText =
        LocalisedLabel(*recover->gameObject(), "RecoverText", "profileMenu_recover",
                       kActionFontSize, kButtonLabelColour, kActionSize);
    OnClick(*recover, menus, &PlayfabMenus::OnClickRecover);

    Button* close = MakeButton(*form, "ProfileCloseButton", {110, 110},
                               {kMenuSize.x / 2 - 75, kMenuSize.y / 2 - 75}, kCloseArt);
    // Closing goes to the command that also handles the profile button's click, not to the form,
    // so one component handles both ways of working the panel.
    OnClick(*close, command, &ProfileButtonCommand::Profile_Cancel);
    parts.form = menus;

    // The notice of a set-up or recovery that went through: under the top bar, over the page
    // the closing form uncovers, and letting touches through to it.
    GameObject* holder =
        Widget(dropDownLayer, "ProfileConfirmation", kConfirmationSize, kConfirmationAt);
    // The panel is a child of the holder that carries the component, so hiding the panel leaves
    // the component itself active.
    GameObject* notice = Widget(*holder, "ProfileConfirmationPanel", kConfirmationSize, {}, false);
    Picture(*notice, kConfirmationArt, kPanelColour, Touches::PassThrough);
    auto* confirmation = holder->AddComponent<ProfileConfirmation>();
    confirmation->panel = notice;
    confirmation->showSeconds = kConfirmationSeconds;
    confirmation->text = Label(*notice, "ProfileConfirmationText", "", kBodyFontSize, kInkColour,
                               {kConfirmationSize.x - 60, kConfirmationSize.y - 30});
    // Gives the form the notice it shows after a success, which is why the notice is built before
    // this point.
    menus->confirmation = confirmation;
    parts.confirmation = confirmation;

    BuildStatistics(profilePage, parts);
    return parts;
}

}  // namespace profile_interface
