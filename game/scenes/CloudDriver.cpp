// Driver commands of the cloud and accounts.
#include "game/scenes/CloudDriver.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/common/GameOptions.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayFabControler.h"
#include "game/profile/PlayfabMenus.h"
#include "game/profile/ProfileTextField.h"

using namespace engine;

namespace {

// Real time a `backend wait` allows: an e-mail login hashes a password at full cost.
constexpr double kBackendWaitSeconds = 60;

// Fills the message and returns BadCommand together, so a command can refuse its arguments in one
// return statement.
DriverResult Usage(std::string& msg, const char* usage) {
    msg = std::string("usage: ") + usage;
    return DriverResult::BadCommand;
}

DriverResult WaitForBackend(ScriptDriver& driver, std::string& msg) {
    // A steady clock measures real waiting time and is not moved by changes to the system's date.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kBackendWaitSeconds);
    // Answers that start further calls (a login, then its download) keep the count above 0.
    // A frame runs only when an answer is waiting, so the game time of a script does not
    // depend on how fast the back end answers.
    while (PlayFabControler::PFC && PlayFabControler::PFC->Backend().InFlight() > 0) {
        // Tested on every round, so the limit holds whether the loop is sleeping or running
        // frames.
        if (std::chrono::steady_clock::now() > deadline) {
            msg = "the back end did not answer within " +
                  std::to_string(static_cast<int>(kBackendWaitSeconds)) + " s";
            return DriverResult::ExpectationFailed;
        }
        // Nothing is queued for the main thread, so the loop sleeps briefly and does not spin.
        // Once something is queued, the frame below gives it a chance to run, and the count is
        // read again.
        if (Engine::Get().mainThread().Pending() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        driver.RunFrames(1);
    }
    // These two frames run even when nothing was in flight or there is no controller, so a wait
    // costs at least two frames of game time.
    driver.RunFrames(2);  // a scene reload an answer asked for, and the new scene's start
    return DriverResult::Ok;
}

// The form's text field whose object is named `name`, below the form.
ProfileTextField* FieldOf(PlayfabMenus& form, const std::string& name) {
    // Returns the first match, or null when no field has that name. The true argument asks for
    // fields on inactive objects too, so a hidden form can be filled.
    for (ProfileTextField* f : form.gameObject()->GetComponentsInChildren<ProfileTextField>(true))
        if (f->gameObject()->name == name) return f;
    return nullptr;
}

}  // namespace

void AddCloudDriverCommands(ScriptDriver& driver) {
    driver.AddCommand("backend", "backend URL|embedded|off|wait",
                      [&driver](const std::vector<std::string>& a, std::string& msg) {
                          const char* usage = "backend URL|embedded|off|wait";
                          if (a.size() != 1) return Usage(msg, usage);
                          // Must come before the parsing below, which would otherwise take the
                          // word "wait" for an address.
                          if (a[0] == "wait") return WaitForBackend(driver, msg);
                          std::string error;
                          std::optional<BackendSettings> settings =
                              BackendSettings::ParseAddress(a[0], &error);
                          if (!settings) {
                              msg = error;
                              return DriverResult::BadCommand;
                          }
                          if (PlayFabControler* pfc = PlayFabControler::PFC) {
                              // Carries over the title id in use, since the settings just parsed
                              // come from the address text alone.
                              settings->titleId = pfc->backendSettings().titleId;
                              pfc->UseBackend(*settings);
                          }
                          // Comes after the controller's part so that the options store the title
                          // id as well. With no controller yet, the settings are just kept here.
                          if (GameOptions* options = GameOptions::Current())
                              options->backendSettings = *settings;
                          driver.RunFrames(1);
                          return DriverResult::Ok;
                      });
    driver.AddCommand("form", "form EMAIL PASSWORD USERNAME",
                      [&driver](const std::vector<std::string>& a, std::string& msg) {
                          if (a.size() != 3) return Usage(msg, "form EMAIL PASSWORD USERNAME");
                          PlayfabMenus* form = FindObjectOfType<PlayfabMenus>();
                          if (!form) {
                              msg = "no profile form in the scene";
                              return DriverResult::ExpectationFailed;
                          }
                          // In the order of the command's arguments, so index i picks both the
                          // field's name and its text.
                          const char* names[] = {"EmailField", "PasswordField", "UsernameField"};
                          for (int i = 0; i < 3; ++i) {
                              // Fields are filled one by one. If a later one is missing, the
                              // command fails but the earlier ones keep their new text.
                              if (ProfileTextField* field = FieldOf(*form, names[i])) {
                                  field->SetText(a[static_cast<size_t>(i)]);
                              } else {
                                  msg = std::string("the profile form has no ") + names[i];
                                  return DriverResult::ExpectationFailed;
                              }
                          }
                          driver.RunFrames(1);
                          return DriverResult::Ok;
                      });
    driver.AddCommand(
        "app", "app pause|resume|focus on|off|quit",
        [&driver](const std::vector<std::string>& a, std::string& msg) {
            const char* usage = "app pause|resume|focus on|off|quit";
            Engine& engine = Engine::Get();
            // Each branch checks the number of words before it reads them, so a[1] is not touched
            // when "focus" stands alone.
            if (a.size() == 1 && (a[0] == "pause" || a[0] == "resume")) {
                engine.DeliverPause(a[0] == "pause");
            } else if (a.size() == 2 && a[0] == "focus" && (a[1] == "on" || a[1] == "off")) {
                engine.DeliverFocus(a[1] == "on");
            } else if (a.size() == 1 && a[0] == "quit") {
                // The game hears of the quit before the engine is asked to end. This branch
                // returns early, so unlike pause and focus it runs no further frame.
                engine.DeliverQuit();
                engine.RequestQuit();
                return DriverResult::Ok;
            } else {
                return Usage(msg, usage);
            }
            driver.RunFrames(1);
            return DriverResult::Ok;
        });
    driver.AddCommand("gamedata", "gamedata load STRING",
                      [&driver](const std::vector<std::string>& a, std::string& msg) {
                          if (a.size() != 2 || a[0] != "load")
                              return Usage(msg, "gamedata load STRING");
                          GameDataControl* gd = GameDataControl::gdControl;
                          // A missing owner is reported as a failed expectation, not as a bad
                          // command, because the wording was right and the scene is what lacks
                          // something.
                          if (!gd) {
                              msg = "there is no player data owner";
                              return DriverResult::ExpectationFailed;
                          }
                          // The frames below run only after the string was accepted. A refusal
                          // returns at once and leaves the details to the log.
                          if (!gd->LoadStringIntoGameData(a[1])) {
                              msg = "the game-data string was refused (see the log)";
                              return DriverResult::ExpectationFailed;
                          }
                          driver.RunFrames(2);
                          return DriverResult::Ok;
                      });
    // Dumps are registered apart from commands, so this one can share the name "gamedata" with the
    // command above.
    driver.AddDump("gamedata", [] {
        nlohmann::ordered_json out;
        const GameDataControl* gd = GameDataControl::gdControl;
        // With no owner the value is JSON null, which a reader can tell from an owner's string.
        // Both sides are spelled as ordered_json because the two branches need a common type.
        out["gameData"] =
            gd ? nlohmann::ordered_json(gd->MakeLocalGameDataString()) : nlohmann::ordered_json();
        return out.dump();
    });
}
