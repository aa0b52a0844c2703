// The account controller: start-up login, account set-up and recovery, stored credentials.
#include "game/profile/PlayFabControler.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SharedInstance.h"
#include "engine/net/MainThreadQueue.h"
#include "game/common/GameOptions.h"
#include "game/profile/CredentialStore.h"
#include "game/profile/DeviceIdentifier.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayfabMenus.h"

using namespace engine;
namespace fs = std::filesystem;

// Keeps one controller behind PFC and sends back-end calls whose answers come back later through
// callbacks. Awake claims PFC, hooks SendForm and LoggedInBackend into the form and the save code,
// and builds the client; Start then logs in with it. A successful login sets loginStatus and myID,
// which LoggedInBackend tests before it hands out the client. The form's inputs are copied into
// the controller's own fields, and those fields feed both the request and, once it succeeds, the
// stored credentials.
PlayFabControler* PlayFabControler::PFC = nullptr;
void (*PlayFabControler::showProfileTitle)() = nullptr;

namespace {

constexpr const char* kUserNameKey = "USERNAME";
// The presence of this key alone makes PlayfabsLogin try the e-mail account before the device.
constexpr const char* kEmailKey = "EMAIL";
// Non-zero once a device login has succeeded, so later device logins skip the game-data sync.
// E-mail logins neither read nor set it.
constexpr const char* kFirstLoginKey = "firstTimePlayFabLogin";

// Gives an empty path while no preferences store is current.
fs::path SettingsFolder() {
    PrefsStore* prefs = PlayerPrefs::Current();
    return prefs ? prefs->file().parent_path() : fs::path();
}

// Marks the form's field a back-end refusal names. A refusal that names no field the form shows
// marks every field the action sent: the name only when it sent one (a set-up, not a recovery).
void ShowRefusedField(PlayfabMenus& form, const std::string& field, bool nameSent) {
    if (field == "Username") {
        form.ShowUsernameError();
    } else if (field == "Email") {
        form.ShowEmailError();
    } else if (field == "Password") {
        form.ShowPasswordError();
    } else {
        if (nameSent) form.ShowUsernameError();
        form.ShowEmailError();
        form.ShowPasswordError();
    }
}

}  // namespace

// Defaulted here and not in the header, because destroying the unique_ptr to CredentialStore needs
// the full type, which the header only forward-declares.
PlayFabControler::PlayFabControler() = default;
PlayFabControler::~PlayFabControler() = default;

void PlayFabControler::Awake() {
    // A second copy leaves before it sets the hooks or builds a client, so its client_ stays null;
    // the same test in Start keeps it from logging in.
    if (!ClaimSharedInstance(PFC, this)) return;
    PlayfabMenus::sendForm = &PlayFabControler::SendForm;
    GameDataControl::loggedInBackend = &PlayFabControler::LoggedInBackend;
    const GameOptions& options = GameOptions::Running();
    // Settings given by the running options win; the configuration in the preferences folder is
    // read only without them.
    settings_ = options.backendSettings ? *options.backendSettings
                                        : BackendSettings::FromConfiguration(SettingsFolder());
    Connect();
}

void PlayFabControler::Start() {
    if (PFC != this) return;  // a copy that is on its way out
    PlayfabsLogin();
}

void PlayFabControler::OnDestroy() {
    ReleaseSharedInstance(PFC, this);
}

// Replaces the whole client. A transport factory in the options takes the place of the one
// MakeTransport would build from settings_, and both are given the main thread's queue.
void PlayFabControler::Connect() {
    const GameOptions& options = GameOptions::Running();
    MainThreadQueue& queue = Engine::Get().mainThread();
    client_ = std::make_unique<BackendClient>(
        options.backendTransport ? options.backendTransport(queue)
                                 : MakeTransport(settings_, Application::persistentDataPath(),
                                                 queue, options.embeddedBackend),
        queue);
}

void PlayFabControler::UseBackend(const BackendSettings& settings) {
    settings_ = settings;
    Connect();  // answers still owed by the old back end are dropped with it
    // Cleared before the new login starts, so LoggedInBackend and the form's actions refuse until
    // the new back end has answered.
    loginStatus = false;
    myID.clear();
    PlayfabsLogin();
}

// Built on first use, from the data folder and the device identifier, then kept for the
// controller's lifetime; UseBackend does not replace it.
CredentialStore& PlayFabControler::Credentials() {
    if (!credentials_)
        credentials_ = std::make_unique<CredentialStore>(
            CredentialStore::ForInstallation(Application::persistentDataPath(), DeviceId()));
    return *credentials_;
}

// The engine's identifier comes first, then one kept in the data folder. The result is cached, so
// device login, device linking and the credential store all work with the same value.
const std::string& PlayFabControler::DeviceId() {
    if (deviceId_.empty()) {
        deviceId_ = Application::deviceUniqueIdentifier();
        if (deviceId_.empty()) deviceId_ = LoadOrCreateDeviceId(Application::persistentDataPath());
    }
    return deviceId_;
}

// Looked up at each call, since the form belongs to a scene and the controller may outlive it.
// Callers must handle null.
PlayfabMenus* PlayFabControler::Menus() const {
    return FindObjectOfType<PlayfabMenus>();
}

// ---- the start-up login ----

void PlayFabControler::PlayfabsLogin() {
    // An identifier the client already has is kept; otherwise the setting is used, and the default
    // only when the setting is empty.
    if (client_->titleId().empty())
        client_->SetTitleId(settings_.titleId.empty() ? kDefaultTitleId : settings_.titleId);
    if (!PlayerPrefs::HasKey(kEmailKey)) {
        LoginWithDevice();
        return;
    }
    username = PlayerPrefs::GetString(kUserNameKey);
    userEmail = PlayerPrefs::GetString(kEmailKey);
    std::optional<std::string> password = Credentials().Load(kPasswordName);
    if (!password) {
        // Nothing to log in with: the keyring or the file lost it. The device still works.
        Debug::Log("Email Login Failure try just logging into device");
        Debug::LogError(
            "NoStoredPassword (0): no password is kept for the stored e-mail account; recover "
            "the profile to type it again");
        LoginWithDevice();
        return;
    }
    userPassword = *password;
    // Callbacks that use this are wrapped by lifetime().Guard; those that capture nothing are
    // passed as they are. Keep to that when adding one.
    client_->LoginWithEmail(userEmail, userPassword,
                            lifetime().Guard([this](const BackendLogin& login) {
                                loginStatus = true;
                                Debug::Log("Congratulations, Login Success");
                                if (!login.username.empty()) username = login.username;
                                StoreCredentials(username);
                                // Set before the game data is asked for, because LoggedInBackend
                                // turns callers away while myID is empty.
                                myID = login.playerId;
                                if (GameDataControl* gd = GameDataControl::gdControl)
                                    gd->GetPlayFabGameDataAndSync();
                            }),
                            lifetime().Guard([this](const BackendError& error) {
                                Debug::Log("Email Login Failure try just logging into device");
                                Debug::LogError(error.Report());
                                // A refused e-mail login leaves the stored e-mail and password in
                                // place, so the next start tries them again.
                                LoginWithDevice();
                            }));
}

// The last resort of the start-up login: a failure here is only logged, and loginStatus keeps its
// value.
void PlayFabControler::LoginWithDevice() {
    client_->LoginWithDevice(DeviceId(), lifetime().Guard([this](const BackendLogin& login) {
        loginStatus = true;
        Debug::Log("Congratulations, Login Mobile Success");
        myID = login.playerId;
        if (PlayerPrefs::GetInt(kFirstLoginKey, 0) != 0) {
            Debug::Log("Not First PlayFab Login");
            return;
        }
        Debug::Log("FirstTimeCheck");
        PlayerPrefs::SetInt(kFirstLoginKey, 1);
        if (GameDataControl* gd = GameDataControl::gdControl) gd->GetPlayFabGameDataAndSync();
    }),
                             [](const BackendError& error) {
                                 Debug::Log("Login Mobile Failure");
                                 Debug::LogError(error.Report());
                             });
}

// Runs only from success callbacks, so what gets stored are details the back end has just
// accepted. The password goes to the credential store, while name and e-mail go to the
// preferences.
void PlayFabControler::StoreCredentials(const std::string& name) {
    // An empty name would still count as "has a user name" to everything that asks.
    if (!name.empty()) PlayerPrefs::SetString(kUserNameKey, name);
    PlayerPrefs::SetString(kEmailKey, userEmail);
    Credentials().Store(kPasswordName, userPassword);
    // The e-mail account is what the next start logs in with; it must not wait for the end
    // of the frame, since the app may be closed before then.
    PlayerPrefs::Save();
}

// Both steps are optional: the form may have gone with its scene by the time the answer arrives,
// and the title hook may be unset.
void PlayFabControler::FinishSetupOrRecovery() {
    if (PlayfabMenus* menus = Menus()) menus->OnSetupRecoverSuccess();
    if (showProfileTitle) showProfileTitle();
}

// ---- the form's actions ----

void PlayFabControler::SendForm(PlayfabMenus& form, bool recover) {
    // The hook set in Awake is not taken back in OnDestroy, so a call can come when there is no
    // controller.
    if (!PFC) return;
    // All three inputs are copied before the action runs, because FormCanBeSent and the requests
    // read the controller's fields and not the form.
    PFC->userEmail = form.userEmail;
    PFC->userPassword = form.userPassword;
    PFC->username = form.username;
    form.Sent(recover);
    if (recover)
        PFC->OnClickRecoverAccount();
    else
        PFC->OnClickSetupAccount();
}

// The playerId pointer may be null when the caller does not want it, but why must point to a
// string, since each refusal writes to it.
BackendClient* PlayFabControler::LoggedInBackend(std::string* playerId, std::string* why) {
    if (!PFC) {
        *why = "there is no account controller";
        return nullptr;
    }
    if (!PFC->loginStatus || PFC->myID.empty()) {
        *why = "not logged in to the back end";
        return nullptr;
    }
    if (playerId) *playerId = PFC->myID;
    return &PFC->Backend();
}

bool PlayFabControler::FormCanBeSent() {
    // The name is judged first: with both name and login missing, the form shows only the name
    // error, and the connection error appears once a name is typed.
    if (!username.empty() && loginStatus) return true;
    if (PlayfabMenus* menus = Menus()) {
        menus->ClearErrors();
        menus->ErrorFeedback();
        if (username.empty())
            menus->ShowUsernameError();
        else
            menus->ShowConnectionError();
    }
    return false;
}

void PlayFabControler::OnClickSetupAccount() {
    if (!FormCanBeSent()) return;
    client_->AddCredentials(username, userEmail, userPassword,
                            lifetime().Guard([this](const nlohmann::json&) {
                                Debug::Log("Congratulations, Add Login Success");
                                StoreCredentials(username);
                                FinishSetupOrRecovery();
                            }),
                            lifetime().Guard([this](const BackendError& error) {
                                Debug::Log("Add Login Failure");
                                Debug::LogError(error.Report());
                                PlayfabMenus* form = Menus();
                                if (!form) return;
                                form->ClearErrors();
                                form->ErrorFeedback();
                                // Without named fields the empty string falls through to the last
                                // branch of ShowRefusedField and marks name, e-mail and password.
                                if (error.detailFields.empty()) ShowRefusedField(*form, "", true);
                                for (const std::string& field : error.detailFields)
                                    ShowRefusedField(*form, field, true);
                            }));
}

// Logs in to the existing account with the typed e-mail and password, then links this device to
// it. A typed name is still required by FormCanBeSent, though it is not sent.
void PlayFabControler::OnClickRecoverAccount() {
    if (!FormCanBeSent()) return;
    client_->LoginWithEmail(
        userEmail, userPassword, lifetime().Guard([this](const BackendLogin& login) {
            Debug::Log("Congratulations, Login Success");
            // The account's own name, as the back end keeps it: the one typed may differ in
            // case or be no valid name at all, and the game-data string carries this one.
            if (!login.username.empty()) username = login.username;
            StoreCredentials(username);
            // The link's outcome is only logged; the recovery goes on without waiting for it and
            // counts as done even if the link fails.
            client_->LinkDevice(
                DeviceId(), true, [](const nlohmann::json&) { Debug::Log("Android Link Success"); },
                [](const BackendError& error) {
                    Debug::Log("Link Failed");
                    Debug::LogError(error.Report());
                });
            myID = login.playerId;
            FinishSetupOrRecovery();
            // A recovery asks for the load variant, unlike the start-up logins, which ask for the
            // sync.
            if (GameDataControl* gd = GameDataControl::gdControl) gd->GetPlayFabGameDataAndLoad();
        }),
        lifetime().Guard([this](const BackendError& error) {
            Debug::Log("Login Failed to Recover");
            PlayfabMenus* form = Menus();
            if (form) {
                form->ClearErrors();
                form->ErrorFeedback();
            }
            Debug::LogError(error.Report());
            if (error.detailFields.empty() && form) ShowRefusedField(*form, "", false);
            // The named fields are logged even when the form has gone; only the marking needs it.
            for (const std::string& field : error.detailFields) {
                Debug::Log(field);
                if (form) ShowRefusedField(*form, field, false);
            }
        }));
}
