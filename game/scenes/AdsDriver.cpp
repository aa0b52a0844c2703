// The `ad` and `achievements` driver commands over whichever services are installed, and the
// help and hint fields of the board dump.
#include "game/scenes/AdsDriver.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/services/Achievements.h"
#include "engine/services/Adverts.h"
#include "engine/services/LocalAchievements.h"
#include "engine/services/SimulatedAdverts.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/board/CreateBoard.h"
#include "game/board/HelpMenuMechanics.h"
#include "game/board/Hint_AdManager.h"
#include "game/scenes/BoardDriver.h"
#include "game/scenes/HelpInterface.h"
#include "game/scenes/ResultsDriver.h"

using namespace engine;
using nlohmann::json;

namespace {

// Lets a script steer adverts and achievement sign-in, and adds the help menu and hint button to
// the board dump. The commands look up the service in use when they run and find its kind with
// dynamic_cast, so the same script line works with the simulated and the scripted network. Wrong
// wording gives BadCommand, while a well-formed command that cannot be carried out gives
// ExpectationFailed. AddAdsDriverCommands registers it all, and the board fields go through the
// extension list of the board driver.
constexpr const char* kAdUsage =
    "usage: ad ready PLACEMENT | ad result finished|skipped|failed | ad network "
    "scripted|simulated";
constexpr const char* kAchievementsUsage = "usage: achievements sign-in|sign-out";

// Each match stores the value and returns true through the comma operator. For an unknown word
// result is left untouched.
bool ParseResult(const std::string& word, ShowResult& result) {
    if (word == "finished") return result = ShowResult::Finished, true;
    if (word == "skipped") return result = ShowResult::Skipped, true;
    if (word == "failed") return result = ShowResult::Failed, true;
    return false;
}

DriverResult AdCommand(const std::vector<std::string>& a, std::string& msg) {
    if (a.size() != 2) return msg = kAdUsage, DriverResult::BadCommand;
    AdvertService& service = Adverts::Current();
    // Both pointers are null when another kind of service is installed, and the branches below
    // must allow for that.
    auto* simulated = dynamic_cast<SimulatedAdverts*>(&service);
    auto* scripted = dynamic_cast<ScriptedAdverts*>(&service);
    // Handled before the kind of service matters, so a script can switch away from a service that
    // takes no script.
    if (a[0] == "network") {
        if (a[1] == "simulated")
            Adverts::Use(&help_interface::GameAdverts());
        else if (a[1] == "scripted")
            Adverts::Use(&DriverAdverts());
        else
            return msg = kAdUsage, DriverResult::BadCommand;
        return DriverResult::Ok;
    }
    if (a[0] == "ready") {
        if (simulated)
            simulated->LoadNow(a[1]);
        else if (scripted)
            scripted->MakeReady(a[1]);
        else
            return msg = "ad ready: the advert service in use takes no script",
                   DriverResult::ExpectationFailed;
        return DriverResult::Ok;
    }
    // Holds no value until ParseResult succeeds. The test below returns before any use if it does
    // not.
    ShowResult result;
    if (a[0] != "result" || !ParseResult(a[1], result))
        return msg = kAdUsage, DriverResult::BadCommand;
    // A service of neither kind counts as false and so gets the same message as one with no advert
    // on screen.
    const bool ended = simulated  ? simulated->EndAdvert(result)
                       : scripted ? scripted->Finish(result)
                                  : false;
    if (!ended)
        return msg = "ad result " + a[1] + ": no advert is being shown",
               DriverResult::ExpectationFailed;
    return DriverResult::Ok;
}

DriverResult AchievementsCommandLine(const std::vector<std::string>& a, std::string& msg) {
    // The words are checked before the service, so a typing error gives BadCommand even where no
    // service could obey.
    if (a.size() != 1 || (a[0] != "sign-in" && a[0] != "sign-out"))
        return msg = kAchievementsUsage, DriverResult::BadCommand;
    const bool in = a[0] == "sign-in";
    AchievementService* service = Achievements::Current();
    // A dynamic_cast of a null pointer gives null, so having no service at all ends in the last
    // branch.
    if (auto* local = dynamic_cast<LocalAchievements*>(service)) {
        if (in)
            local->SignIn(true);
        else
            local->SignOut();
    } else if (auto* recording = dynamic_cast<RecordingAchievements*>(service)) {
        recording->signedIn = in;
    } else {
        return msg = "achievements " + a[0] + ": no achievements service takes a script",
               DriverResult::ExpectationFailed;
    }
    return DriverResult::Ok;
}

json DumpAchievements() {
    AchievementService* service = Achievements::Current();
    // Starts as an array so that the dump shows [] and not null when nothing is unlocked or the
    // service is of another kind.
    json unlocked = json::array();
    if (auto* local = dynamic_cast<LocalAchievements*>(service))
        for (const std::string& id : local->UnlockedIds()) unlocked.push_back(id);
    else if (auto* recording = dynamic_cast<RecordingAchievements*>(service))
        for (const std::string& id : recording->unlocked) unlocked.push_back(id);
    return {{"signedIn", Achievements::IsSignedIn()}, {"unlocked", unlocked}};
}

// Parts that are not there leave their keys out of the dump: with no board neither is added, and
// with no hint component "hintButton" is missing.
void AddHelpAndHintFields(json& dump) {
    CreateBoard* board = FindObjectOfType<CreateBoard>();
    if (!board) return;
    if (HelpMenuMechanics* help = board->helpMenu.get())
        dump["helpMenu"] = {{"currentIndex", help->currentIndex},
                            {"maxIndex", help->maxIndex},
                            {"isOpen", help->isOpen}};
    Hint_AdManager* hint =
        board->hintButton ? board->hintButton->GetComponent<Hint_AdManager>() : nullptr;
    if (!hint) return;
    Button* button = hint->myButton.get();
    auto* picture = button ? button->GetComponent<UIImage>() : nullptr;
    // The key is compared with the hint's own two sprites below. Any other picture is reported by
    // its raw key, so an unexpected one can be seen in the dump.
    const std::string shown = picture ? picture->sprite.key : "";
    dump["hintButton"] = {{"hintCounter", hint->hintCounter},
                          {"interactable", button && button->interactable()},
                          {"retired", hint->retired()},
                          {"hintButtonPressed", hint->hintButtonPressed},
                          {"picture", shown == hint->hint_online.key    ? "online"
                                      : shown == hint->hint_offline.key ? "offline"
                                                                        : shown}};
}

}  // namespace

void AddAdsDriverCommands(ScriptDriver& driver) {
    // Adding 7 skips the "usage: " at the front, so one constant serves both the error message and
    // the help text. The prefix must keep that length.
    driver.AddCommand("ad", kAdUsage + 7, AdCommand);
    driver.AddCommand("achievements", kAchievementsUsage + 7, AchievementsCommandLine);
    driver.AddDump("achievements", [] { return DumpAchievements().dump(); });
    // The dump fields are kept for the whole run; one registration serves every driver.
    static bool fieldsAdded = false;
    // The list behind AddBoardDumpFields keeps duplicates, so without this flag each further
    // driver would make the function run once more per dump.
    if (!fieldsAdded) {
        AddBoardDumpFields(AddHelpAndHintFields);
        fieldsAdded = true;
    }
}
