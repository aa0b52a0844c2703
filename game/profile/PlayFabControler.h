// The account controller: the login state for the whole run, the start-up login, and the set-up
// and recovery of an e-mail account that the profile menu's form asks for.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/common/BackendClient.h"

class CredentialStore;
class PlayfabMenus;

class PlayFabControler : public engine::Behaviour {
public:
    static PlayFabControler* PFC;
    // Shows the new name on the menu's page title once an account is set up or recovered. The
    // menus, a layer above, set it.
    static void (*showProfileTitle)();

    // What the controller sets as the back end's title identifier when no setting gives one.
    static constexpr const char* kDefaultTitleId = "tollgrove";
    // The password's name in the credential store.
    static constexpr const char* kPasswordName = "PASSWORD";

    std::string myID;  // the logged-in account's player id; empty until a login succeeds
    std::string userEmail;
    std::string userPassword;
    std::string username;
    bool loginStatus = false;  // a login has succeeded in this run

    PlayFabControler();
    ~PlayFabControler() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The start-up login: by e-mail when an e-mail account is stored, falling back to the
    // device; else by the device, creating its account when it has none.
    void PlayfabsLogin();
    // The form's actions; the form has copied its inputs into the fields above.
    void OnClickSetupAccount();
    void OnClickRecoverAccount();
    // What the form's buttons call (PlayfabMenus::sendForm): with a shared controller, copies
    // the form into the fields above, marks the form's action and runs it.
    static void SendForm(PlayfabMenus& form, bool recover);
    // The shared controller's client and player id once a login has given it a session, else
    // nullptr and the reason; what the save's cloud copy calls (GameDataControl::loggedInBackend).
    static BackendClient* LoggedInBackend(std::string* playerId, std::string* why);

    BackendClient& Backend() { return *client_; }
    const BackendSettings& backendSettings() const { return settings_; }
    // Talks to another back end from now on and logs in again as at start; the driver's
    // `backend` command. The state of the old login is dropped.
    void UseBackend(const BackendSettings& settings);
    CredentialStore& Credentials();
    // This installation's device identifier (the engine's, when the program set one).
    const std::string& DeviceId();

private:
    void Connect();
    void LoginWithDevice();
    void StoreCredentials(const std::string& name);
    // After a set-up or recovery: the profile menu closes and the title shows the profile.
    void FinishSetupOrRecovery();
    PlayfabMenus* Menus() const;  // the form of the scene now loaded, if any
    // Both form actions need a user name and a login; without them the form says which is
    // missing and nothing is sent.
    bool FormCanBeSent();

    BackendSettings settings_;
    std::unique_ptr<BackendClient> client_;
    std::unique_ptr<CredentialStore> credentials_;
    std::string deviceId_;
};
