// The menu scene's driver commands and its dump.
#include "game/scenes/MenuDriver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/Reachability.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/BlockCard.h"
#include "game/menus/DailyPuzzles.h"
#include "game/menus/DailyReward.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/ScrollBarFix.h"
#include "game/menus/TitleMechanics.h"
#include "game/menus/UnlockBlocks.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"
#include "game/rewards/TimeManager.h"

using namespace engine;
using nlohmann::ordered_json;

namespace {

// How long `network wait` lets the time source take before it gives up (real time).
constexpr double kNetworkWaitSeconds = 10;

// Accepts a string only when stod uses it up: "6" passes, "6x" stops after one character and is
// refused. Empty and out-of-range text make stod throw, which also comes back as false, and so do
// "nan" and "inf". On false, v may already have been overwritten, so callers must not use it.
bool ParseNumber(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

// Reads the object's own switch and not its parents', so a shown label under a hidden group still
// counts as shown. An empty handle counts as hidden.
bool Shown(const Handle<GameObject>& o) {
    return o && o->activeSelf();
}

// A missing label gives an empty string, so the dump keeps its key either way.
std::string TextOf(const Handle<Text>& t) {
    return t ? t->text : std::string();
}

// Reads a card through its handles and checks each before use, so a card without a flower, price
// group or expand button still gives the same keys in the same order.
ordered_json CardJson(const BlockCard& c) {
    bool checkMark = false;
    // One shown mark is enough, whichever of the card's marks it is.
    for (const auto& m : c.checkMarks) checkMark = checkMark || Shown(m);
    const ExpandableButton* e = c.expand.get();
    ordered_json j;
    j["progress"] = TextOf(c.progressText);
    // A card with no expand button is reported as neither open nor expanded.
    j["open"] = e ? !e->locked : false;
    j["expanded"] = e ? e->expanded : false;
    j["checkMark"] = checkMark;
    j["progressShown"] = Shown(c.progress);
    j["priceShown"] = Shown(c.priceGroup);
    j["footerShown"] = Shown(c.footer);
    j["footer"] = TextOf(c.unlockText);
    std::string price;
    // The label is looked up by the name BuildPriceGroup gives it in the menu scene, so the two
    // must be renamed together. Its text is taken even while the group is hidden; priceShown tells
    // that apart.
    if (GameObject* group = c.priceGroup.get())
        if (Transform* label = group->transform().Find("PriceText"))
            if (auto* t = label->gameObject()->GetComponent<Text>()) price = t->text;
    j["price"] = price;
    ordered_json markers = ordered_json::array();
    // Markers and petals are written counting from 1: the marker at index 0 comes out as 1. Hidden
    // ones are left out, so an empty array means none is shown.
    for (size_t i = 0; i < c.secretMarkers.size(); ++i)
        if (Shown(c.secretMarkers[i])) markers.push_back(i + 1);
    j["secretMarkers"] = markers;
    ordered_json petals = ordered_json::array();
    for (int k = 0; k < 4; ++k)
        if (c.petals[k] && c.petals[k]->gameObject()->activeSelf()) petals.push_back(k + 1);
    j["petals"] = petals;
    j["fullFlower"] = c.flowerFull && c.flowerFull->gameObject()->activeSelf();
    return j;
}

// Starts a touch on the named object's centre, or on the middle of the screen.
bool SwipeStart(const std::string& name, Vector2& at) {
    // The screen's middle is set first, so an empty name needs no lookup. With a name, an object
    // that has no RectTransform or stands under no canvas fails just as an unknown name does.
    at = {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
    if (name.empty()) return true;
    GameObject* o = FindGameObject(name);
    if (!o) return false;
    auto* rt = o->GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!canvas) return false;
    // The rect is in canvas units while the pointer calls take screen positions, hence the
    // conversion.
    at = canvas->CanvasToScreen(rt->WorldRect().center());
    return true;
}

// The final %c catches trailing text: "12:30:00x" fills four fields instead of three and is
// refused. Two-digit widths also turn away "123:00:00", because the third digit stands where a
// colon must be. On false, t may be partly filled.
bool ParseClock(const std::string& date, const std::string& time, LocalDateTime& t) {
    char tail = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &t.year, &t.month, &t.day, &tail) != 3 ||
        std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &t.hour, &t.minute, &t.second, &tail) != 3)
        return false;
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 &&
           t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

}  // namespace

// Finds the menu's components by type at the moment of the call and holds on to none of them.
// Whatever is absent leaves a null, an empty text, a zero or an empty array under its key, so a
// script can compare dumps key by key.
ordered_json DumpMenu() {
    ordered_json out;
    ScrollBarFix* pager = nullptr;
    // The same class drives the sideways pager and the vertical list of each page, so the search
    // has to ask which one is the pager. Without one, positionIndex is null.
    for (ScrollBarFix* v : FindObjectsOfType<ScrollBarFix>())
        if (v->IsPager()) pager = v;
    out["positionIndex"] = pager ? ordered_json(pager->positionIndex) : ordered_json();
    TitleMechanics* title = FindObjectOfType<TitleMechanics>();
    out["title"] = title ? TextOf(title->titleText) : std::string();

    ordered_json campaign = ordered_json::array();
    if (UnlockBlocks* blocks = FindObjectOfType<UnlockBlocks>(true))
        for (const BlockCard& c : blocks->cards) campaign.push_back(CardJson(c));
    out["campaign"] = campaign;

    ordered_json daily = ordered_json::array(), extra = ordered_json::array();
    DailyPuzzles* dailies = FindObjectOfType<DailyPuzzles>(true);
    if (dailies) {
        for (const BlockCard& c : dailies->dailyCards) daily.push_back(CardJson(c));
        for (const BlockCard& c : dailies->extraCards) extra.push_back(CardJson(c));
    }
    out["daily"] = daily;
    out["extra"] = extra;
    // The seed comes from the live component, while dailySeedNumber comes from the saved
    // preferences, so the two can be compared.
    out["seed"] = dailies ? dailies->seed : 0;
    out["dailySeedNumber"] = PlayerPrefs::GetInt("dailySeedNumber", 0);
    const GameDataControl* gd = GameDataControl::gdControl;
    out["easyIndexes"] = gd ? ordered_json(gd->daily_easyLevel_Indexes) : ordered_json::array();
    out["hardIndexes"] = gd ? ordered_json(gd->daily_hardLevel_Indexes) : ordered_json::array();
    out["date"] = dailies ? TextOf(dailies->dateText) : std::string();

    CoinTotal* bank = FindObjectOfType<CoinTotal>();
    out["bank"] = bank ? TextOf(bank->bankText) : std::string();

    ordered_json reward;
    // With no daily reward in the scene these five keys are absent, while _timer and _date below
    // are still written from the preferences.
    if (DailyReward* r = FindObjectOfType<DailyReward>(true)) {
        Button* b = r->timerButton.get();
        reward["tappable"] = b && b->interactable();
        reward["label"] = TextOf(r->timer_text);
        reward["amount"] = TextOf(r->rewardText);
        reward["alert"] = Shown(r->alertImg);
        // Counting means that the timer has been set up and has not yet run out.
        reward["counting"] = r->_timerIsReady && !r->_timerComplete;
    }
    reward["_timer"] = PlayerPrefs::GetString("_timer");
    reward["_date"] = PlayerPrefs::GetInt("_date", 0);
    out["reward"] = reward;
    return out;
}

// The handlers hold the driver by reference, so it must outlive them. They report trouble by
// filling msg and returning a result in one comma expression: BadCommand for wrong arguments,
// ExpectationFailed when the command was sound but the game could not follow it.
void AddMenuDriverCommands(ScriptDriver& driver) {
    driver.AddCommand(
        "swipe", "swipe DX DY [FRAMES [NAME]]",
        [&driver](const std::vector<std::string>& a, std::string& msg) {
            const char* usage = "usage: swipe DX DY [FRAMES [NAME]]";
            // The frame count is parsed as a double like the distances, then has to be whole and
            // at least 1, which also keeps the division below away from zero. Left out, it is 6.
            double dx, dy, frames = 6;
            // The size tests come before the indexing, and the short circuit keeps missing
            // arguments from being read.
            if (a.size() < 2 || !ParseNumber(a[0], dx) || !ParseNumber(a[1], dy) ||
                (a.size() >= 3 &&
                 (!ParseNumber(a[2], frames) || frames < 1 || frames != std::floor(frames))))
                return msg = usage, DriverResult::BadCommand;
            std::string name;
            // Object names may hold spaces, so the remaining words are joined again: "swipe 0 300
            // 6 Main Camera" looks for "Main Camera". A name can therefore be given only together
            // with a frame count.
            for (size_t i = 3; i < a.size(); ++i) name += (i > 3 ? " " : "") + a[i];
            Vector2 from;
            if (!SwipeStart(name, from))
                return msg = "no active object named '" + name + "'",
                       DriverResult::ExpectationFailed;
            InputSystem& input = Engine::Get().input();
            const Vector2 step{static_cast<float>(dx / frames), static_cast<float>(dy / frames)};
            // Press, moves and release get a frame apiece, so the menu sees them as separate
            // events. A swipe of 6 frames runs 8 in all.
            input.PointerDown(0, from);
            driver.RunFrames(1);
            Vector2 at = from;
            for (int f = 1; f <= static_cast<int>(frames); ++f) {
                // Worked out from the start and not added up step by step, so rounding does not
                // build up: -600 over 6 frames stands at -300 after the third.
                at = from + step * static_cast<float>(f);
                input.PointerMove(0, at);
                driver.RunFrames(1);
            }
            input.PointerUp(0, at);
            driver.RunFrames(1);
            return DriverResult::Ok;
        });
    driver.AddCommand("clock", "clock set YYYY-MM-DD HH:MM:SS | clock system",
                      [](const std::vector<std::string>& a, std::string& msg) {
                          if (a.size() == 1 && a[0] == "system") {
                              TimeManager::UseSystemClock();
                              return DriverResult::Ok;
                          }
                          LocalDateTime t;
                          // ParseClock is reached only with three words of which the first is
                          // "set"; until it succeeds the device clock is left alone.
                          if (a.size() != 3 || a[0] != "set" || !ParseClock(a[1], a[2], t))
                              return msg = "usage: clock set YYYY-MM-DD HH:MM:SS | clock system",
                                     DriverResult::BadCommand;
                          TimeManager::SetDeviceClock(t);
                          return DriverResult::Ok;
                      });
    driver.AddCommand(
        "network", "network on|off|wait",
        [&driver](const std::vector<std::string>& a, std::string& msg) {
            if (a.size() != 1) return msg = "usage: network on|off|wait", DriverResult::BadCommand;
            if (a[0] == "on" || a[0] == "off") {
                // The switch is inverted: "off" forces the device offline, "on" lifts that.
                Reachability::ForceOffline(a[0] == "off");
                return DriverResult::Ok;
            }
            if (a[0] != "wait") return msg = "usage: network on|off|wait", DriverResult::BadCommand;
            // Real time passes for the answer to arrive; game time only by frames.
            const auto deadline = std::chrono::steady_clock::now() +
                                  std::chrono::duration<double>(kNetworkWaitSeconds);
            // With no TimeManager, or no request under way, the loop is skipped and the command
            // succeeds at once.
            while (TimeManager::sharedInstance && TimeManager::sharedInstance->requestInFlight()) {
                if (std::chrono::steady_clock::now() > deadline)
                    return msg = "the time source did not answer", DriverResult::ExpectationFailed;
                // The short sleep gives the answer real time to arrive without spinning the
                // processor, and the frame after it lets the game move on. The number of frames
                // run therefore varies from one wait to the next.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                driver.RunFrames(1);
            }
            driver.RunFrames(1);  // the routines waiting on it go on
            return DriverResult::Ok;
        });
    driver.AddCommand("focus", "focus on|off",
                      [&driver](const std::vector<std::string>& a, std::string& msg) {
                          if (a.size() != 1 || (a[0] != "on" && a[0] != "off"))
                              return msg = "usage: focus on|off", DriverResult::BadCommand;
                          // Focus is delivered at once; the frame after it lets the scene react
                          // before the next command reads anything.
                          Engine::Get().DeliverFocus(a[0] == "on");
                          driver.RunFrames(1);
                          return DriverResult::Ok;
                      });
    driver.AddDump("menu", [] { return DumpMenu().dump(); });
}
