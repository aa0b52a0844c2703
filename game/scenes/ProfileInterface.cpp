// The profile's scene content: names, layout, colours and art keys of the profile button, the
// account form and the statistics card, and the wiring of their components.
#include "game/scenes/ProfileInterface.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/board/ScreenShake.h"
#include "game/profile/CheckForUserName.h"
#include "game/profile/CheckForUserNameButton.h"
#include "game/profile/CheckForUserNameText.h"
#include "game/profile/PlayFabControler.h"
#include "game/profile/PlayTimerMechanics.h"
#include "game/profile/PlayfabMenus.h"
#include "game/profile/ProfileButtonCommand.h"
#include "game/profile/ProfileMechanics.h"
#include "game/profile/ProfileTextField.h"
#include "game/scenes/UiBlocks.h"

using namespace engine;
using namespace ui_blocks;

namespace profile_interface {

namespace {

// ---- colours and art ----

constexpr Color kPanelColour{0.96f, 0.94f, 0.88f, 1};
constexpr Color kInkColour{0.26f, 0.32f, 0.35f, 1};
constexpr Color kFieldColour{1, 1, 1, 1};
constexpr Color kHintColour{0.55f, 0.58f, 0.6f, 1};
constexpr Color kErrorColour{0.8f, 0.2f, 0.15f, 1};
constexpr Color kButtonLabelColour{1, 1, 1, 1};
constexpr Color kCardColour{0.98f, 0.96f, 0.9f, 1};

// The round plate of the top bar, as its neighbours have.
constexpr const char* kButtonArt = "ui/topbar_profile";
constexpr const char* kSparksArt = "ui/fx/spark";
constexpr const char* kAlertArt = "ui/icon/alert";
constexpr const char* kPanelArt = "ui/panel/dropdown";
constexpr const char* kCloseArt = "ui/icon/close";
constexpr const char* kSetupArt = "ui/button/green";
constexpr const char* kRecoverArt = "ui/button/blue";
constexpr const char* kConnectionArt = "ui/icon/no_internet";

constexpr int kTitleFontSize = 72;
constexpr int kBodyFontSize = 40;
constexpr int kFieldFontSize = 44;
constexpr int kErrorFontSize = 32;
constexpr int kActionFontSize = 50;

// One input of the form: a white box with the text, a hint above it and its error below.
struct FieldParts {
    ProfileTextField* field = nullptr;
    GameObject* error = nullptr;
};

FieldParts Field(GameObject& form, const std::string& name, const std::string& hint,
                 const std::string& errorText, float y, bool masked) {
    FieldParts parts;
    Label(form, name + "Hint", hint, kBodyFontSize, kInkColour, {kFieldSize.x, 50},
          {0, y + kFieldSize.y / 2 + 30});
    GameObject* box = Widget(form, name + "Field", kFieldSize, {0, y});
    Picture(*box, "", kFieldColour);
    Text* text = Label(*box, name + "Text", "", kFieldFontSize, kInkColour,
                       {kFieldSize.x - 40, kFieldSize.y});
    // What the player types is shown as typed, never read as markup.
    text->richText = false;
    parts.field = box->AddComponent<ProfileTextField>();
    parts.field->textLabel = text;
    parts.field->masked = masked;
    parts.field->placeholder = "";
    parts.error = Label(form, name + "Error", errorText, kErrorFontSize, kErrorColour,
                        {kFieldSize.x, 40}, {0, y - kFieldSize.y / 2 - 25})
                      ->gameObject();
    parts.error->SetActive(false);
    return parts;
}

void BuildStatistics(GameObject& profilePage, ProfileParts& parts) {
    GameObject* card =
        Widget(profilePage, "ProfileStatistics", kStatisticsSize, {0, kStatisticsTop}, kTopEdge);
    Picture(*card, "", kCardColour, Touches::PassThrough);
    auto* stats = card->AddComponent<ProfileMechanics>();
    struct Row {
        const char* name;
        const char* caption;
        Handle<Text>* label;
    };
    const Row rows[] = {
        {"CampaignPercentage", "Campaign", &stats->campaignPercentageText},
        {"MysteryFlowers", "Mystery flowers", &stats->mysteryFlowersText},
        {"PuzzlesSolved", "Puzzles solved", &stats->puzzlesSolvedText},
        {"TotalGold", "Total gold", &stats->totalGoldText},
        {"TimePlayed", "Time played", &stats->timePlayedText},
    };
    float y = kStatisticsSize.y / 2 - 90;
    for (const Row& row : rows) {
        Text* caption = Label(*card, std::string(row.name) + "Caption", row.caption, kBodyFontSize,
                              kInkColour, {520, 90}, {-200, y});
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

void AddProfileSharedInstances() {
    GameObject::Create("PlayTimerMechanics")->AddComponent<PlayTimerMechanics>();
    GameObject::Create("PlayFabControler")->AddComponent<PlayFabControler>();
}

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
    GameObject* alert = Widget(*parts.profileButton, "ProfileAlertSign", {56, 56}, {48, 48});
    Picture(*alert, kAlertArt, Color::white(), Touches::PassThrough);
    GameObject* alertEffect =
        Widget(*parts.profileButton, "ProfileAlertEffect", {160, 160}, {0, 0}, false);
    Picture(*alertEffect, kSparksArt, Color{1, 0.9f, 0.5f, 0.6f}, Touches::PassThrough);

    // ---- the dimmer and the drop-down panel ----
    UIImage* dimmerImage = Dimmer(dropDownLayer, "Profile_BG_Fade");

    GameObject* menu = Widget(dropDownLayer, "ProfileMenu", kMenuSize, kMenuClosedAt);
    Picture(*menu, kPanelArt, kPanelColour);
    AnimateDrop(*menu, ProfileButtonCommand::kDropDownParameter, kMenuOpenAt, kMenuClosedAt,
                kDropSeconds);
    parts.menu = menu;

    auto* command = parts.profileButton->AddComponent<ProfileButtonCommand>();
    command->profileMenu = menu;
    command->profileButton = profileButton;
    command->BG_Fade_IMG = dimmerImage;
    command->sparks = sparks;
    command->AlertSign = alert;
    command->AlertEffect = alertEffect;
    OnClick(*profileButton, command, &ProfileButtonCommand::ProfileOnClick);
    parts.command = command;

    // The form shakes inside the panel, which stays where its drop put it.
    GameObject* form = FillParent(*menu, "ProfileMenuContent");
    auto* shake = form->AddComponent<ScreenShake>();

    Text* title = Label(*form, "ProfileTitle", "Profile", kTitleFontSize, kInkColour, {760, 120},
                        {0, kMenuSize.y / 2 - 100});
    title->gameObject()->AddComponent<CheckForUserNameText>();
    Text* prompt =
        Label(*form, "ProfilePrompt", "Make a profile to keep your progress safe on any device.",
              kBodyFontSize, kInkColour, {760, 110}, {0, kMenuSize.y / 2 - 210});
    prompt->gameObject()->AddComponent<CheckForUserName>();

    auto* menus = form->AddComponent<PlayfabMenus>();
    menus->screenShake = shake;
    menus->profileButtonCommand = command;

    FieldParts email =
        Field(*form, "Email", "E-mail", "Check the e-mail address", kFirstFieldY, false);
    FieldParts password = Field(*form, "Password", "Password", "At least 8 characters",
                                kFirstFieldY - kFieldStep, true);
    FieldParts username = Field(*form, "Username", "User name", "3 to 20 letters, digits, _ - or .",
                                kFirstFieldY - 2 * kFieldStep, false);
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

    GameObject* connection = Widget(*form, "ConnectionError", {760, 90}, {0, kActionsY + 130});
    GameObject* connectionIcon = Widget(*connection, "ConnectionIcon", {80, 80}, {-330, 0});
    Picture(*connectionIcon, kConnectionArt, Color::white(), Touches::PassThrough);
    Label(*connection, "ConnectionText", "No connection to the game server", kErrorFontSize,
          kErrorColour, {640, 90}, {40, 0});
    connection->SetActive(false);
    menus->connectionError = connection;

    Button* setup =
        MakeButton(*form, "SetupAccountButton", kActionSize, {-200, kActionsY}, kSetupArt);
    menus->setupAccountButton = setup;
    menus->setupText = Label(*setup->gameObject(), "SetupText", "Set up", kActionFontSize,
                             kButtonLabelColour, kActionSize);
    setup->gameObject()->AddComponent<CheckForUserNameButton>();
    OnClick(*setup, menus, &PlayfabMenus::OnClickSetup);

    Button* recover =
        MakeButton(*form, "RecoverAccountButton", kActionSize, {200, kActionsY}, kRecoverArt);
    menus->recoverAccountButton = recover;
    menus->recoverText = Label(*recover->gameObject(), "RecoverText", "Recover", kActionFontSize,
                               kButtonLabelColour, kActionSize);
    OnClick(*recover, menus, &PlayfabMenus::OnClickRecover);

    Button* close = MakeButton(*form, "ProfileCloseButton", {110, 110},
                               {kMenuSize.x / 2 - 75, kMenuSize.y / 2 - 75}, kCloseArt);
    OnClick(*close, command, &ProfileButtonCommand::Profile_Cancel);
    parts.form = menus;

    BuildStatistics(profilePage, parts);
    return parts;
}

}  // namespace profile_interface
