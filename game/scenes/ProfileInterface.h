// The profile's scene content: the shared account objects, the top-bar profile button with its
// drop-down account form, and the statistics card of the profile page.
#pragma once

#include "engine/core/Engine.h"

class PlayfabMenus;
class ProfileButtonCommand;
class ProfileConfirmation;
class ProfileMechanics;
class ProfileTextField;

namespace profile_interface {

// Layout, in canvas reference pixels.
inline constexpr engine::Vector2 kProfileButtonAt{10, 0};  // in the top bar
inline constexpr engine::Vector2 kMenuSize{940, 1380};
inline constexpr engine::Vector2 kMenuOpenAt{0, -120};
inline constexpr engine::Vector2 kMenuClosedAt{0, 1750};  // above the top of the screen
inline constexpr float kDropSeconds = 0.3f;
inline constexpr float kDimmedAlpha = 0.29411766f;  // 75 of 255, behind the open menu
inline constexpr float kDimmerFadeSeconds = 0.25f;
inline constexpr double kAlertDelaySeconds = 0.3;
inline constexpr engine::Vector2 kFieldSize{720, 110};
inline constexpr float kFirstFieldY = 300;
inline constexpr float kFieldStep = 220;
inline constexpr float kFieldHintHeight = 50;
inline constexpr float kFieldErrorHeight = 40;
inline constexpr double kCaretBlinkSeconds = 0.5;
// A refused form shakes the screen this long, this far.
inline constexpr float kRefusalShakeSeconds = 0.1f;
inline constexpr float kRefusalShakeMagnitude = 10;
inline constexpr engine::Vector2 kActionSize{380, 130};
inline constexpr float kActionsY = -420;
inline constexpr engine::Vector2 kStatisticsSize{1000, 620};
inline constexpr float kStatisticsTop = -30;  // below the top of the page's list
inline constexpr float kStatisticStep = 110;
inline constexpr engine::Vector2 kConfirmationSize{900, 170};
inline constexpr engine::Vector2 kConfirmationAt{0, 680};  // just under the top bar
inline constexpr float kConfirmationSeconds = 3;           // how long a confirmation shows

// The account controller ("PlayFabControler") and the play timer the profile reads, kept alive
// across scene loads; every scene brings them, and a later copy removes itself. The controller
// logs in when it starts, so the first scene of a run should have it.
void AddProfileSharedInstances();

// What BuildProfileInterface made, for the scene to wire further.
struct ProfileParts {
    ProfileButtonCommand* command = nullptr;
    engine::GameObject* profileButton = nullptr;  // "Profile_Button" in the top bar
    // The button's sparkle: pass it to the other top-bar drop-downs as their profileSparks.
    engine::GameObject* sparks = nullptr;
    engine::GameObject* menu = nullptr;  // "ProfileMenu", the drop-down panel
    PlayfabMenus* form = nullptr;
    ProfileTextField* emailField = nullptr;
    ProfileTextField* passwordField = nullptr;
    ProfileTextField* usernameField = nullptr;
    ProfileMechanics* statistics = nullptr;       // on "ProfileStatistics"
    ProfileConfirmation* confirmation = nullptr;  // "ProfileConfirmation", shown after success
};

// Builds the profile button into `topBar` at `buttonAt`, its dimmer ("Profile_BG_Fade") and
// the drop-down account form into `dropDownLayer` (the canvas layer drawn over everything), and
// the statistics card into `profilePage` (the profile page's list content, hanging from its
// top). The form's buttons are "SetupAccountButton" and "RecoverAccountButton", its close
// button "ProfileCloseButton".
ProfileParts BuildProfileInterface(engine::GameObject& topBar, engine::GameObject& dropDownLayer,
                                   engine::GameObject& profilePage,
                                   engine::Vector2 buttonAt = kProfileButtonAt);

}  // namespace profile_interface
