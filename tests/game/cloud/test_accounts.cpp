// Accounts through the real service and the profile menu: the start-up logins, set-up and
// recovery with their field errors, the profile button, the user-name adapters and the
// statistics.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/menus/TitleMechanics.h"
#include "game/profile/CredentialStore.h"
#include "game/profile/ProfileButtonCommand.h"
#include "game/profile/ProfileTextField.h"
#include "tests/game/cloud/CloudFixture.h"

namespace {

using cloudtest::CloudTest;
namespace fs = std::filesystem;
using cloudtest::json;
using engine::DriverResult;
using engine::GameObject;

// Runs the game's profile code against a real service in the same process. Boot opens a device's
// folders and LoadHolder then performs the start-up login, so whatever that login should find,
// such as a save, preferences or a lost connection, is put in place between the two. Driver lines
// fill in the form and press its buttons, and a wait lets the answers arrive before the log, the
// widgets, the preferences and the account are checked. The captured log is cleared where a check
// concerns one stretch of a test only.
class Accounts : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        // Read each time the holder scene is built, so it has to be set before LoadHolder and also
        // holds for reloads.
        withProfileMenu = true;
    }

    static GameObject* Object(const std::string& name) {
        return engine::FindGameObject(name, true);
    }
    // Looks at the object's own flag and not at its parents, so a marker can be checked while the
    // menu itself is closed. A missing object counts as not shown.
    static bool Shown(const std::string& name) {
        GameObject* o = Object(name);
        return o && o->activeSelf();
    }
    // Which of the three field markers are showing, as "UEP" letters.
    static std::string Markers() {
        // The letters keep this fixed order, so one string comparison checks all three markers,
        // the absent ones included.
        return std::string(Shown("UsernameError") ? "U" : "") + (Shown("EmailError") ? "E" : "") +
               (Shown("PasswordError") ? "P" : "");
    }
    static engine::Button* ButtonOf(const std::string& name) {
        GameObject* o = Object(name);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    static std::string TextOf(const std::string& name) {
        GameObject* o = Object(name);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    void SetUpAccount(const std::string& email, const std::string& password,
                      const std::string& name) {
        // The password is quoted because it may contain spaces. The address and the name are not,
        // so they have to be single words.
        MustRun("form " + email + " \"" + password + "\" " + name);
        MustRun("click SetupAccountButton");
        MustRun("backend wait");
    }

    // Gives another account the name and address, straight through the service.
    void TakeCredentials(const std::string& name, const std::string& email) {
        // Logging in with an unused device id gives a separate account to hold the credentials.
        // These calls go straight to the service and are finished when they return, with no frames
        // or waiting.
        const Session s = LoginDevice("someone-else");
        const backend::Response r =
            Call("POST", "/v1/account/credentials", s.token,
                 {{"username", name}, {"email", email}, {"password", "another pass"}});
        ASSERT_EQ(r.status, 200) << r.body;
    }
};

TEST_F(Accounts, TheFirstStartMakesTheDeviceAccountAndSyncsOnceTheNextStartDoesNot) {
    Boot();
    LoadHolder();
    EXPECT_TRUE(Logged("Congratulations, Login Mobile Success"));
    EXPECT_TRUE(Logged("FirstTimeCheck"));
    EXPECT_EQ(CountLogged("No Tollgrove Game Data on Playfab"), 1);
    // This preference is stored in the device's folder, which Restart keeps, so the second start
    // can tell that it is not the first.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("firstTimePlayFabLogin"), 1);
    const json first = DumpPlayer();
    EXPECT_EQ(first["loginStatus"], true);
    const std::string id = first["myID"];
    // The service gives the same account for the same device id, so this compares the game's id
    // with the service's own.
    EXPECT_EQ(id, LoginDevice(DeviceId()).playerId);

    Restart("A");
    // Without this the first start's lines would still be there and could fail the checks for
    // absence below.
    engine::Debug::ClearCaptured();
    LoadHolder();
    EXPECT_TRUE(Logged("Congratulations, Login Mobile Success"));
    EXPECT_TRUE(Logged("Not First PlayFab Login"));
    EXPECT_FALSE(Logged("FirstTimeCheck"));
    EXPECT_FALSE(Logged("No Tollgrove Game Data on Playfab"));
    // The two lines are the two outcomes of asking for the game data, nothing stored and something
    // found; with neither logged, no sync took place.
    EXPECT_FALSE(Logged("Retreived Tollgrove GameData from Playfab"));
    EXPECT_EQ(DumpPlayer()["myID"], id);
}

TEST_F(Accounts, AnEmptyUserNameBlocksSetupAndRecoveryBeforeAnyCall) {
    Boot();
    LoadHolder();
    for (const char* button : {"SetupAccountButton", "RecoverAccountButton"}) {
        SCOPED_TRACE(button);
        engine::Debug::ClearCaptured();
        MustRun("form rosa@example.com \"correct horse\" \"\"");
        MustRun(std::string("click ") + button);
        // Checked before the wait: afterwards a call that was sent and answered would also leave
        // zero in flight.
        EXPECT_EQ(Controller().Backend().InFlight(), 0);
        MustRun("backend wait");
        EXPECT_EQ(Markers(), "U");
        EXPECT_FALSE(Logged("Add Login Failure"));
        EXPECT_FALSE(Logged("Login Failed to Recover"));
    }
    // Nothing reached the account.
    const backend::Response login =
        Call("POST", "/v1/login/email", "",
             {{"email", "rosa@example.com"}, {"password", "correct horse"}});
    // A refused e-mail login shows that the address and password were never attached to an
    // account.
    EXPECT_EQ(login.status, 401);
}

// The form as a player fills it in the window: a tap on a field, the keyboard, Tab to the next
// field, Backspace, and the set-up button pressed while the last field is still being typed in.
TEST_F(Accounts, AFormTypedOnTheKeyboardSetsUpTheAccount) {
    Boot();
    LoadHolder();
    // The holder scene has no event system. The driver's click lines do without one, but the
    // pointer events sent below need it to reach the fields.
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    MustRun("click Profile_Button");
    MustRun("step 0.5");
    // Presses the middle of an object as a finger would: the centre of its rectangle is turned
    // from canvas to screen coordinates, and frames run between press and release so that the two
    // are handled separately.
    auto tap = [&](const std::string& name) {
        auto* rt = Object(name)->GetComponent<engine::RectTransform>();
        const engine::Vector2 at = rt->rootCanvas()->CanvasToScreen(rt->WorldRect().center());
        engine->input().PointerDown(0, at);
        Frames(2);
        engine->input().PointerUp(0, at);
        Frames(2);
    };
    auto field = [&](const std::string& name) {
        return Object(name)->GetComponent<ProfileTextField>();
    };
    tap("EmailField");
    ASSERT_TRUE(field("EmailField")->editing());
    MustRun("type rosa@example.com");
    EXPECT_EQ(field("EmailField")->text(), "rosa@example.com");
    EXPECT_TRUE(field("EmailField")->editing());
    MustRun("key tab");
    EXPECT_FALSE(field("EmailField")->editing());
    EXPECT_TRUE(field("PasswordField")->editing());
    MustRun("type correct horse");
    // The dot takes three bytes in UTF-8, so the 13 characters of "correct horse" fill 39 bytes.
    // Only those are compared, because the field is still being edited and may show more after
    // them.
    EXPECT_EQ(TextOf("PasswordText").substr(0, 13 * 3),
              "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022")
        << "a password shows as one dot a character";
    MustRun("key tab");
    MustRun("type Rosa_12");
    // Takes the 2 off "Rosa_12", so the name that is sent also proves that Backspace reached the
    // field.
    MustRun("key backspace");
    EXPECT_EQ(field("UsernameField")->text(), "Rosa_1");
    tap("SetupAccountButton");  // no Return: the press itself ends the edit
    MustRun("backend wait");
    EXPECT_TRUE(Logged("Congratulations, Add Login Success"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("USERNAME"), "Rosa_1");
    EXPECT_EQ(engine::PlayerPrefs::GetString("EMAIL"), "rosa@example.com");
}

TEST_F(Accounts, WithoutALoginBothActionsShowTheConnectionErrorAndStopTakingTaps) {
    Boot();
    // Has to come after SetUp, which puts the connection back, and before LoadHolder, whose login
    // is meant to fail.
    engine::Reachability::ForceOffline(true);
    LoadHolder();
    ASSERT_FALSE(Controller().loginStatus);
    MustRun("form rosa@example.com \"correct horse\" Rosa_1");
    MustRun("click RecoverAccountButton");
    EXPECT_TRUE(Shown("ConnectionError"));
    EXPECT_EQ(Markers(), "");
    // Only the recovery button was pressed, yet both must be switched off, since neither action
    // can work without a login.
    for (const char* button : {"SetupAccountButton", "RecoverAccountButton"}) {
        EXPECT_FALSE(ButtonOf(button)->interactable()) << button;
        EXPECT_FALSE(ButtonOf(button)->targetGraphic->raycastTarget) << button;
    }
    EXPECT_EQ(TextOf("SetupText"), "");
    EXPECT_EQ(TextOf("RecoverText"), "");
    // The driver refuses to click a button that is not interactable, so the refusal is the
    // expected result here.
    EXPECT_EQ(Run("click SetupAccountButton"), DriverResult::ExpectationFailed);
}

TEST_F(Accounts, SettingUpKeepsTheAccountAndThePasswordOnlyInTheCredentialStore) {
    Boot();
    LoadHolder();
    // Noted before the set-up to show later that the credentials were added to this account and no
    // new one was made.
    const std::string deviceAccount = Controller().myID;
    MustRun("click Profile_Button");
    MustRun("step 0.5");
    SetUpAccount("rosa@example.com", "correct horse", "Rosa_1");

    EXPECT_TRUE(Logged("Congratulations, Add Login Success"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("USERNAME"), "Rosa_1");
    EXPECT_EQ(engine::PlayerPrefs::GetString("EMAIL"), "rosa@example.com");
    // The menu closes; with an e-mail account the profile button goes once the fade is over.
    MustRun("step 0.5");
    EXPECT_FALSE(
        Object("ProfileMenu")->GetComponent<engine::Animator>()->GetBool("ProfileDropDown"));
    EXPECT_FALSE(Shown("Profile_Button"));
    // A notice says it went through, and goes by itself.
    EXPECT_TRUE(Shown("ProfileConfirmationPanel"));
    EXPECT_EQ(TextOf("ProfileConfirmationText"),
              "Profile created! Your progress is safe on any device.");
    MustRun("step 3");
    EXPECT_FALSE(Shown("ProfileConfirmationPanel"));

    const fs::path credentials = DataFolder() / CredentialStore::kFileName;
    // The fixture selects the file store, so the password can be looked for in a file instead of a
    // system keyring.
    EXPECT_NE(cloudtest::ReadFileOrEmpty(credentials).find("correct horse"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(credentials.c_str(), &info), 0);
    // The mask leaves only the permission bits: read and write for the owner, nothing for the
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    Shutdown();
    // Read after the shutdown, so that preferences written as late as the end of the run are
    // covered too.
    EXPECT_EQ(cloudtest::ReadFileOrEmpty(DeviceFolder("A") / "config" / "prefs.json")
                  .find("correct horse"),
              std::string::npos);
    for (const auto& e : engine::Debug::Captured())
        EXPECT_EQ(e.text.find("correct horse"), std::string::npos) << e.text;

    // The next start logs in with the stored e-mail account; the account is the device's.
    Boot("A");
    engine::Debug::ClearCaptured();
    LoadHolder();
    EXPECT_TRUE(Logged("Congratulations, Login Success"));
    EXPECT_FALSE(Logged("Congratulations, Login Mobile Success"));
    // The e-mail login must lead to the same player id as the device login did, or the progress
    // would seem lost after a restart.
    EXPECT_EQ(Controller().myID, deviceAccount);
    EXPECT_FALSE(Shown("Profile_Button"));
    EXPECT_FALSE(Shown("ProfilePrompt"));
    // With an e-mail account there is nothing left to set up, so the form offers recovery only.
    EXPECT_FALSE(ButtonOf("SetupAccountButton")->interactable());
    EXPECT_EQ(TextOf("ProfileTitle"), "Recover profile");
}

// Every piece of the form stands clear of the others: a field's error under its box never
// covers the next field's caption.
TEST_F(Accounts, TheFormsCaptionsBoxesAndErrorsDoNotOverlap) {
    Boot();
    LoadHolder();
    // Listed from the top of the form to the bottom; the loop below depends on this order.
    const char* parts[] = {"EmailHint",     "EmailField",      "EmailError",        "PasswordHint",
                           "PasswordField", "PasswordError",   "UsernameHint",      "UsernameField",
                           "UsernameError", "ConnectionError", "SetupAccountButton"};
    std::vector<engine::Rect> rects;
    for (const char* name : parts) {
        ASSERT_NE(Object(name), nullptr) << name;
        rects.push_back(Object(name)->GetComponent<engine::RectTransform>()->WorldRect());
    }
    // Comparing neighbours is enough: if each part ends above the next, it is above all later ones
    // too. Writing i + 1 < size also avoids the unsigned wrap that size - 1 would have on an empty
    // list.
    for (size_t i = 0; i + 1 < rects.size(); ++i) {
        const engine::Rect& upper = rects[i];
        const engine::Rect& lower = rects[i + 1];
        // y grows upwards, so the lower edge of the upper part must be at or above the top of the
        // next. Touching edges are allowed.
        EXPECT_GE(upper.yMin(), lower.yMax()) << parts[i] << " reaches down over " << parts[i + 1];
    }
}

// A marker speaks of the text that was refused: it goes once the player has changed that field,
// the password's once the new password is long enough; the other fields' markers stay.
TEST_F(Accounts, AFieldsMarkerGoesOnceTheFieldIsPutRight) {
    Boot();
    LoadHolder();
    SetUpAccount("rosa", "short", "R!");
    ASSERT_EQ(Markers(), "UEP");
    // From here on only the form is edited and nothing is sent, so the markers change through the
    // edits alone.
    MustRun("form rosa \"shorter\" R!");
    EXPECT_EQ(Markers(), "UEP") << "seven characters are still too few; the others unchanged";
    MustRun("form rosa \"long enough\" R!");
    EXPECT_EQ(Markers(), "UE");
    MustRun("form rosa@example.com \"long enough\" R!");
    EXPECT_EQ(Markers(), "U");
    MustRun("form rosa@example.com \"long enough\" Rosa_1");
    EXPECT_EQ(Markers(), "");
    SetUpAccount("rosa@example.com", "short", "Rosa_1");
    ASSERT_EQ(Markers(), "P");
    // Six characters take nine bytes here, because each of the three accented letters needs two. A
    // check that counted bytes would accept the password and clear the marker too early.
    MustRun("form rosa@example.com \"\u00e9t\u00e9 d\u00e9\" Rosa_1");
    EXPECT_EQ(Markers(), "P") << "six characters, though more than eight bytes";
    // Now there are eight characters, four of them accented, in twelve bytes; exactly the minimum
    // length is enough.
    MustRun("form rosa@example.com \"\u00e9t\u00e9 d\u00e9j\u00e0\" Rosa_1");
    EXPECT_EQ(Markers(), "") << "eight characters";
}

// The form in another language: its captions, errors and buttons, and the notice after a set-up.
TEST_F(Accounts, TheFormSpeaksThePlayersLanguage) {
    Boot();
    // Boot resets the localisation, so the language is chosen after it, and before LoadHolder
    // builds the captions.
    LocalisationSystem::SetLocalisedLanguage("Spanish");
    LoadHolder();
    EXPECT_EQ(TextOf("EmailHint"), "Correo electrónico");
    EXPECT_EQ(TextOf("UsernameHint"), "Nombre de usuario");
    EXPECT_EQ(TextOf("SetupText"), "Crear");
    EXPECT_EQ(TextOf("RecoverText"), "Recuperar");
    EXPECT_EQ(TextOf("TimePlayedCaption"), "Tiempo jugado");
    // A refused set-up comes first because the error text can only be checked once a marker is
    // showing.
    SetUpAccount("rosa@example.com", "short", "Rosa_1");
    ASSERT_EQ(Markers(), "P");
    EXPECT_EQ(TextOf("PasswordError"), "Al menos 8 caracteres");
    SetUpAccount("rosa@example.com", "correct horse", "Rosa_1");
    EXPECT_EQ(TextOf("ProfileConfirmationText"),
              "¡Perfil creado! Tu progreso está a salvo en cualquier dispositivo.");
}

// One form to send and the markers it should leave, written in the order U, E, P that Markers
// uses; what names the case in a failure.
struct FieldCase {
    const char* what;
    std::string email, password, name;
    std::string markers;
};

TEST_F(Accounts, SetupFailuresMarkTheFieldsTheServiceNamed) {
    Boot();
    LoadHolder();
    // The fourth case asks for "taken_1", so it also shows that names differing only in case count
    // as the same.
    TakeCredentials("Taken_1", "taken@example.com");
    const FieldCase cases[] = {
        {"only the e-mail is wrong", "rosa@", "correct horse", "Rosa_1", "E"},
        {"only the password is short", "rosa@example.com", "short", "Rosa_1", "P"},
        {"only the name is short", "rosa@example.com", "correct horse", "R", "U"},
        {"the name is taken", "rosa@example.com", "correct horse", "taken_1", "U"},
        {"all three are wrong", "rosa", "short", "R!", "UEP"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Debug::ClearCaptured();
        SetUpAccount(c.email, c.password, c.name);
        EXPECT_TRUE(Logged("Add Login Failure"));
        // The cases share one form, and the exact match means that markers from the case before
        // must be gone: after "E" the next has to read "P", not "EP".
        EXPECT_EQ(Markers(), c.markers);
        // A stored address would make the next start try an e-mail login for an account that was
        // never set up.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("EMAIL"));
    }
}

TEST_F(Accounts, ARefusedRecoveryWithoutDetailsMarksTheEmailAndThePassword) {
    Boot();
    LoadHolder();
    // The account exists, but with another password, so the refusal below is about the pair and
    // names no single field.
    TakeCredentials("Rosa_1", "rosa@example.com");
    MustRun("form rosa@example.com \"wrong horse\" Rosa_1");
    MustRun("click RecoverAccountButton");
    MustRun("backend wait");
    EXPECT_TRUE(Logged("Login Failed to Recover"));
    EXPECT_EQ(Markers(), "EP");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("EMAIL"));
    EXPECT_TRUE(Controller().loginStatus);  // still the device's login

    // The address is now malformed. That refusal does carry details, and they name the e-mail
    // alone, so the password's marker from the first attempt must go.
    MustRun("form rosa@example \"wrong horse\" Rosa_1");
    MustRun("click RecoverAccountButton");
    MustRun("backend wait");
    EXPECT_TRUE(Logged("Email"));  // each detail's field is logged
    EXPECT_EQ(Markers(), "E");
}

// Answers e-mail logins with a report whose detail names a field the game does not know.
class UnknownDetailTransport : public BackendTransport {
public:
    UnknownDetailTransport(backend::Service& service, engine::MainThreadQueue& queue)
        : real_(apps::MakeServiceTransport(service, queue)), queue_(queue) {}
    void Send(BackendCall call, std::function<void(const BackendReply&)> done) override {
        // Everything else goes to the real service, so the start-up login works as usual and only
        // the recovery meets the made-up refusal.
        if (call.path != "/v1/login/email") return real_->Send(std::move(call), std::move(done));
        // The answer is posted to the main-thread queue instead of being given inside Send, so the
        // caller gets it in a later frame, as with a real call.
        queue_.Post([done = std::move(done)] { done(Refusal()); });
    }
    BackendReply SendNow(const BackendCall& call) override { return real_->SendNow(call); }
    std::string Describe() const override { return "unknown detail"; }

private:
    // Has the shape of the service's field errors, but its one detail is for a field that has no
    // marker on the form.
    static BackendReply Refusal() {
        const json report = {
            {"error",
             {{"code", "InvalidRequest"},
              {"message", "Some fields are missing or break a rule; see details."},
              {"details", {{"Captcha", {{"code", "required"}, {"message", "Solve it."}}}}}}}};
        return {400, report.dump(), {}};
    }
    std::unique_ptr<BackendTransport> real_;
    engine::MainThreadQueue& queue_;
};

TEST_F(Accounts, ARecoveryDetailOfAnotherFieldMarksTheEmailAndThePassword) {
    // Replaces the transport the fixture set up. It has to happen before Boot, which hands these
    // options to the game.
    options.backendTransport = [this](engine::MainThreadQueue& queue) {
        return std::make_unique<UnknownDetailTransport>(*service, queue);
    };
    Boot();
    LoadHolder();
    MustRun("form rosa@example.com \"correct horse\" Rosa_1");
    MustRun("click RecoverAccountButton");
    MustRun("backend wait");
    EXPECT_TRUE(Logged("Login Failed to Recover"));
    EXPECT_TRUE(Logged("Captcha"));
    // With no marker for the named field, the form falls back to the pair it shows for a refusal
    // without details; otherwise the player would see no error at all.
    EXPECT_EQ(Markers(), "EP");
}

TEST_F(Accounts, RecoveringOnASecondDeviceMovesItToTheAccountAndInstallsItsData) {
    Boot("A");
    PlayerData progress = PlayerData::Initial();
    progress.coinsEarned = progress.coinsTotal = 900;
    progress.all_level_results[0][0] = 1;
    // Written before LoadHolder, so the game starts with 900 coins and one solved level as if from
    // an earlier run.
    WriteSave(progress);
    LoadHolder();
    const std::string account = Controller().myID;
    SetUpAccount("rosa@example.com", "correct horse", "Rosa_1");
    ASSERT_TRUE(Logged("Congratulations, Add Login Success"));
    // Pausing the app is what sends the progress up. Device B can only receive what has arrived,
    // so the log line is asserted before going on.
    MustRun("app pause");
    MustRun("backend wait");
    ASSERT_TRUE(Logged("Player GameData Updated on Playfabs"));

    Restart("B");
    LoadHolder();
    // Device B begins with an account of its own; otherwise the move to the other account would
    // prove nothing.
    ASSERT_NE(Controller().myID, account);
    engine::Debug::ClearCaptured();
    // Starts counting after B's own first build, so the 1 expected below is the reload alone.
    holderBuilds = 0;
    // Typed in another case: the address and the name are the account's all the same.
    MustRun("form ROSA@example.com \"correct horse\" rosa_1");
    MustRun("click RecoverAccountButton");
    MustRun("backend wait");

    EXPECT_TRUE(Logged("Congratulations, Login Success"));
    EXPECT_TRUE(Logged("Android Link Success"));
    EXPECT_TRUE(Logged("Retreived Tollgrove GameData from Playfab"));
    EXPECT_EQ(Controller().myID, account);
    // The name is stored as the account spells it, "Rosa_1", and not as it was typed.
    EXPECT_EQ(engine::PlayerPrefs::GetString("USERNAME"), "Rosa_1");
    EXPECT_EQ(Owner().coinsEarned, 900);
    EXPECT_EQ(Owner().all_level_results[0][0], 1);
    EXPECT_EQ(holderBuilds, 1);  // the install reloaded the scene
    // The reloaded scene still says the recovery went through.
    MustRun("step 0.5");
    EXPECT_TRUE(Shown("ProfileConfirmationPanel"));
    EXPECT_EQ(TextOf("ProfileConfirmationText"), "Profile recovered! Welcome back.");
    // This device now belongs to the account.
    EXPECT_EQ(LoginDevice(DeviceId()).playerId, account);

    // Another start shows that the recovery also left B the credentials it needs to log in by
    // e-mail by itself.
    Restart("B");
    engine::Debug::ClearCaptured();
    LoadHolder();
    EXPECT_TRUE(Logged("Congratulations, Login Success"));
    EXPECT_EQ(Controller().myID, account);
}

TEST_F(Accounts, AFailedEmailLoginAtStartFallsBackToTheDevice) {
    for (const bool passwordKept : {true, false}) {
        SCOPED_TRACE(passwordKept ? "wrong password kept" : "no password kept");
        // Each round gets its own device folder, so the password stored in the first round cannot
        // turn up in the second.
        Boot(passwordKept ? "A" : "B");
        // The name and the address make the start try an e-mail login, although no account has
        // them.
        engine::PlayerPrefs::SetString("USERNAME", "Rosa_1");
        engine::PlayerPrefs::SetString("EMAIL", "rosa@example.com");
        if (passwordKept) {
            // Opened with the device's own data folder and id, so that the controller finds this
            // password when it starts.
            CredentialStore store(CredentialStore::ForInstallation(DataFolder(), DeviceId()));
            ASSERT_TRUE(store.Store(PlayFabControler::kPasswordName, "forgotten"));
        }
        engine::Debug::ClearCaptured();
        LoadHolder();
        EXPECT_TRUE(Logged("Email Login Failure try just logging into device"));
        EXPECT_TRUE(Logged("Congratulations, Login Mobile Success"));
        EXPECT_TRUE(Controller().loginStatus);
        // The fallback has to end on the device's own account, as if no address had been stored.
        EXPECT_EQ(Controller().myID, LoginDevice(DeviceId()).playerId);
        Shutdown();
    }
}

TEST_F(Accounts, TheProfileButtonDimsDropsAndLiftsTheMenu) {
    Boot();
    LoadHolder();
    auto* command = Object("Profile_Button")->GetComponent<ProfileButtonCommand>();
    auto* dimmer = Object("Profile_BG_Fade")->GetComponent<engine::UIImage>();
    auto* animator = Object("ProfileMenu")->GetComponent<engine::Animator>();

    MustRun("click Profile_Button");
    // The click starts the fade and returns at once, so the state is checked here before any frame
    // of it has passed.
    EXPECT_TRUE(command->isMoving);
    EXPECT_TRUE(dimmer->gameObject()->activeSelf());
    EXPECT_TRUE(animator->GetBool("ProfileDropDown"));
    EXPECT_FALSE(Shown("ProfileSparks"));
    EXPECT_FALSE(Shown("ProfileAlertSign"));
    command->Profile_Cancel();  // ignored while the open runs
    EXPECT_TRUE(animator->GetBool("ProfileDropDown"));
    MustRun("step 0.3");
    // 0.3 s is enough for the fade to end. Until then isMoving makes the button's commands do
    // nothing, which is why the close is pressed only now.
    EXPECT_FALSE(command->isMoving);
    EXPECT_FLOAT_EQ(dimmer->color.a, profile_interface::kDimmedAlpha);

    MustRun("click ProfileCloseButton");
    EXPECT_FALSE(animator->GetBool("ProfileDropDown"));
    EXPECT_TRUE(Shown("ProfileSparks"));  // no user name yet
    EXPECT_TRUE(Shown("ProfileAlertSign"));
    MustRun("step 0.3");
    // Once the fade out is over the dimmer is switched off altogether, not just left transparent.
    EXPECT_FALSE(dimmer->gameObject()->activeSelf());
    EXPECT_TRUE(ButtonOf("Profile_Button")->interactable());
    EXPECT_TRUE(Shown("Profile_Button"));
}

TEST_F(Accounts, TheStatisticsShowProgressGoldAndTimePlayed) {
    Boot();
    PlayerData d = PlayerData::Initial();
    // Ten levels in one block and nine in another make 19 solved, and 19 / 380 = 0.05, the 5.0%
    // below.
    for (int i = 0; i < 10; ++i) d.all_level_results[0][static_cast<size_t>(i)] = 1;
    for (int i = 0; i < 9; ++i) d.all_level_results[7][static_cast<size_t>(i)] = 1;
    for (int b : {0, 4, 19})
        d.blockSecretsUnlocked[static_cast<size_t>(b)] = {1, 1, 1, 1, 1, 2, 3, 4};
    // This block still has zeros among its secrets and must not count, so blocks 0, 4 and 19 give
    // 3/20.
    d.blockSecretsUnlocked[5] = {1, 1, 1, 0, 3, 7, 12, 0};
    // Earned, spent and left differ (1500 - 1200 = 300), so the gold text shows which it uses: all
    // that was earned.
    d.coinsEarned = 1500;
    d.coinsSpent = 1200;
    d.coinsTotal = 300;
    d.profile_puzzlesSolved = 19;
    WriteSave(d);
    LoadHolder();
    EXPECT_EQ(TextOf("CampaignPercentageText"), "5.0%");  // 19 of 380
    EXPECT_EQ(TextOf("MysteryFlowersText"), "3/20");
    EXPECT_EQ(TextOf("PuzzlesSolvedText"), "19");
    EXPECT_EQ(TextOf("TotalGoldText"), "1500");

    // The game's running time is added to the stored time, so it is taken off here to make the
    // total 3599 s, or 59:59.
    PlayTimerMechanics::instance->UpdateTimer(
        static_cast<float>(3599 - engine::Time::timeAsDouble()));
    Frames(1);
    EXPECT_EQ(TextOf("TimePlayedText"), "59:59");
    Frames(60);
    // Sixty more frames carry the total past 3600 s, where the text changes from minutes and
    // seconds to hours and minutes.
    EXPECT_EQ(TextOf("TimePlayedText"), "01:00");
    Owner().AddCoins(25);
    Frames(1);
    EXPECT_EQ(TextOf("TotalGoldText"), "1525");
}

// The account controller lies below the menus: a finished set-up reaches the menu's page title
// only through the function the title hands it, and the title then shows the new name.
TEST_F(Accounts, ASetUpAccountsNameGoesOnTheMenusPageTitle) {
    Boot();
    LoadHolder();
    // The holder scene has no title bar, so one is built by hand after the load. Its text is
    // assigned before the first frame, because the title wakes in that frame.
    GameObject* bar = GameObject::Create("TitleBar");
    auto* title = bar->AddComponent<TitleMechanics>();
    auto* text = GameObject::Create("TitleText", &bar->transform())->AddComponent<engine::Text>();
    title->titleText = text;
    Frames(1);  // the title wakes
    // No name is stored yet, so the name seen after the set-up can only have come from it.
    ASSERT_EQ(text->text, "");
    SetUpAccount("rosa@example.com", "correct horse", "Rosa_1");
    EXPECT_EQ(text->text, "Rosa_1");
}

}  // namespace
