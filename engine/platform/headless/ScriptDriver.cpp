// Built-in driver commands: scenes, time, touches, preferences, dumps and log expectations.
#include "engine/platform/headless/ScriptDriver.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace engine {

// Turns script text into actions on the engine. Run reads the lines, RunLine cuts the comment,
// splits the words and looks up a handler by the first one, and the handler's result decides
// whether the script goes on. The constructor subscribes to the log and registers the built-in
// commands; those that touch the game run frames afterwards, so the next line sees the effect. Log
// lines gather in logSinceMark_ until expect-log checks and clears them. Touch positions are given
// in world coordinates and go through the main camera.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            // A quote toggles the mode and also starts a word, so "" gives an empty argument and
            // a"b c"d gives the one word ab cd. A quote left open runs to the end of the line.
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

namespace {
constexpr const char* kKeyUsage = "key [ctrl+]backspace|return|tab|escape|left|right|up|down|a..z";
// The whole text must be one finite number: "3x" fails because stod stops after one character, and
// empty or out-of-range text makes stod throw. On failure v may already have been overwritten, so
// use it only after true.
bool ParseDouble(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}
// Splits at the first comma, so "1,2,3" fails on its second half "2,3". The point must be a single
// word; a space after the comma would already have split it.
bool ParsePoint(const std::string& s, Vector2& p) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    double x, y;
    if (!ParseDouble(s.substr(0, comma), x) || !ParseDouble(s.substr(comma + 1), y)) return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}
// Puts one space between words, whatever stood between them in the script; text that needs a run
// of spaces must be quoted. Starting past the last word gives an empty string.
std::string Join(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}
}  // namespace

ScriptDriver::ScriptDriver(Engine& engine, std::ostream& out, std::ostream& err, double frameTime)
    : engine_(engine), out_(out), err_(err), frameTime_(frameTime) {
    log_ = Debug::Connect([this](const LogEntry& e) {
        out_ << "log: " << e.text << "\n";
        logSinceMark_.push_back(e.text);
    });
    AddBuiltInCommands();
}

void ScriptDriver::AddCommand(const std::string& name, const std::string& usage, Handler h) {
    // Registering a name again replaces the earlier command, built-in ones included.
    commands_[name] = {usage, std::move(h)};
}
void ScriptDriver::AddDump(const std::string& what, std::function<std::string()> dump) {
    dumps_[what] = std::move(dump);
}

void ScriptDriver::RunFrames(int frames) {
    // Quit is checked before each frame, so fewer frames than asked may run.
    for (int i = 0; i < frames && !engine_.quitRequested(); ++i) engine_.RunFrame(frameTime_);
}

void ScriptDriver::Step(double seconds) {
    // Rounds to the nearest whole frame: at 1/60 s a frame, 0.5 s runs 30 frames, while 0.005 s is
    // 0.3 of a frame and runs none.
    RunFrames(static_cast<int>(std::llround(seconds / frameTime_)));
}

Vector2 ScriptDriver::WorldToScreen(Vector2 world) const {
    Camera* cam = Camera::main();
    // Without a main camera the point passes through unchanged, so world coordinates then act as
    // screen coordinates.
    if (!cam) return world;
    return cam->WorldToScreenPoint(Vector3(world)).xy();
}

// Converts with the camera as it stands before the frame, sends the event for pointer 0 and runs
// one frame so the game handles it. The world point is remembered so that a later up can release
// at the same place.
void ScriptDriver::Touch(const std::string& kind, Vector2 world) {
    Vector2 screen = WorldToScreen(world);
    if (kind == "down") engine_.input().PointerDown(0, screen);
    if (kind == "move") engine_.input().PointerMove(0, screen);
    if (kind == "up") engine_.input().PointerUp(0, screen);
    lastTouch_ = world;
    RunFrames(1);
}

void ScriptDriver::AddBuiltInCommands() {
    AddCommand("scene", "scene NAME", [this](const auto& a, std::string& msg) {
        if (a.size() != 1) return msg = "usage: scene NAME", DriverResult::BadCommand;
        if (!engine_.HasScene(a[0]))
            return msg = "no scene named '" + a[0] + "'", DriverResult::BadCommand;
        engine_.RequestLoad(a[0]);
        RunFrames(2);  // the load happens at the end of the first, Start in the second
        return DriverResult::Ok;
    });
    AddCommand("step", "step SECONDS", [this](const auto& a, std::string& msg) {
        double s;
        if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0)
            return msg = "usage: step SECONDS", DriverResult::BadCommand;
        Step(s);
        return DriverResult::Ok;
    });
    AddCommand("frames", "frames N", [this](const auto& a, std::string& msg) {
        double n;
        if (a.size() != 1 || !ParseDouble(a[0], n) || n < 0)
            return msg = "usage: frames N", DriverResult::BadCommand;
        RunFrames(static_cast<int>(n));
        return DriverResult::Ok;
    });
    for (std::string kind : {"down", "move"}) {
        AddCommand(kind, kind + " X Y", [this, kind](const auto& a, std::string& msg) {
            double x, y;
            if (a.size() != 2 || !ParseDouble(a[0], x) || !ParseDouble(a[1], y))
                return msg = "usage: " + kind + " X Y", DriverResult::BadCommand;
            Touch(kind, {static_cast<float>(x), static_cast<float>(y)});
            return DriverResult::Ok;
        });
    }
    AddCommand("up", "up", [this](const auto& a, std::string& msg) {
        if (!a.empty()) return msg = "usage: up", DriverResult::BadCommand;
        Touch("up", lastTouch_);
        return DriverResult::Ok;
    });
    AddCommand("drag", "drag X1,Y1 X2,Y2 ...", [this](const auto& a, std::string& msg) {
        std::vector<Vector2> points;
        for (const auto& w : a) {
            Vector2 p;
            if (!ParsePoint(w, p)) return msg = "usage: drag X1,Y1 X2,Y2 ...", DriverResult::BadCommand;
            points.push_back(p);
        }
        if (points.empty()) return msg = "usage: drag X1,Y1 X2,Y2 ...", DriverResult::BadCommand;
        Touch("down", points.front());
        for (size_t i = 1; i < points.size(); ++i) Touch("move", points[i]);
        Touch("up", points.back());
        return DriverResult::Ok;
    });
    AddCommand("prefs", "prefs set KEY int|float|string VALUE",
               [](const auto& a, std::string& msg) {
                   if (a.size() < 3 || a[0] != "set")
                       return msg = "usage: prefs set KEY int|float|string VALUE",
                              DriverResult::BadCommand;
                   const std::string& key = a[1];
                   const std::string& type = a[2];
                   std::string value = a.size() > 3 ? Join(a, 3) : "";
                   double d;
                   if (type == "string") {
                       PlayerPrefs::SetString(key, value);
                   } else if ((type == "int" || type == "float") && ParseDouble(value, d)) {
                       if (type == "int" && d != std::floor(d))
                           return msg = "not an integer: " + value, DriverResult::BadCommand;
                       if (type == "int") PlayerPrefs::SetInt(key, static_cast<int>(d));
                       else PlayerPrefs::SetFloat(key, static_cast<float>(d));
                   } else {
                       return msg = "usage: prefs set KEY int|float|string VALUE",
                              DriverResult::BadCommand;
                   }
                   return DriverResult::Ok;
               });
    AddDump("prefs", [] {
        PrefsStore* store = PlayerPrefs::Current();
        return store ? store->Dump().dump() : std::string("{}");
    });
    AddCommand("dump", "dump WHAT", [this](const auto& a, std::string& msg) {
        if (a.size() != 1 || !dumps_.count(a[0])) {
            std::string known;
            for (const auto& [k, v] : dumps_) known += (known.empty() ? "" : "|") + k;
            return msg = "usage: dump " + known, DriverResult::BadCommand;
        }
        out_ << dumps_[a[0]]() << "\n";
        out_.flush();
        return DriverResult::Ok;
    });
    AddCommand("click", "click NAME", [this](const auto& a, std::string& msg) {
        if (a.empty()) return msg = "usage: click NAME", DriverResult::BadCommand;
        std::string name = Join(a, 0);
        if (!Button::ClickByName(name))
            return msg = "no active button named '" + name + "'", DriverResult::ExpectationFailed;
        RunFrames(1);
        return DriverResult::Ok;
    });
    // The keyboard: typed text (the rest of the line, spaces kept) and editing keys, each seen
    // by the next frame.
    AddCommand("type", "type TEXT", [this](const auto& a, std::string& msg) {
        if (a.empty()) return msg = "usage: type TEXT", DriverResult::BadCommand;
        Engine::Get().input().TypeText(Join(a, 0));
        RunFrames(1);
        return DriverResult::Ok;
    });
    // A key going down, seen by the next frame: an editing key, an arrow or a letter, with
    // "ctrl+" in front when Ctrl is held (ctrl+z).
    AddCommand("key", kKeyUsage, [this](const auto& a, std::string& msg) {
        static const std::pair<const char*, KeyCode> kKeys[] = {{"backspace", KeyCode::Backspace},
                                                                {"return", KeyCode::Return},
                                                                {"tab", KeyCode::Tab},
                                                                {"escape", KeyCode::Escape},
                                                                {"left", KeyCode::Left},
                                                                {"right", KeyCode::Right},
                                                                {"up", KeyCode::Up},
                                                                {"down", KeyCode::Down}};
        if (a.size() != 1)
            return msg = std::string("usage: ") + kKeyUsage, DriverResult::BadCommand;
        std::string name = a[0];
        const bool control = name.rfind("ctrl+", 0) == 0;
        if (control) name = name.substr(5);
        std::optional<KeyCode> key;
        for (const auto& [known, code] : kKeys)
            if (name == known) key = code;
        if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') key = LetterKey(name[0]);
        if (!key) return msg = std::string("usage: ") + kKeyUsage, DriverResult::BadCommand;
        Engine::Get().input().KeyDown(*key, control);
        RunFrames(1);
        return DriverResult::Ok;
    });
    AddCommand("expect-log", "expect-log TEXT", [this](const auto& a, std::string& msg) {
        std::string text = Join(a, 0);
        bool found = false;
        for (const auto& line : logSinceMark_) found = found || line == text;
        logSinceMark_.clear();
        if (!found) return msg = "expected the log line \"" + text + "\"", DriverResult::ExpectationFailed;
        return DriverResult::Ok;
    });
}

DriverResult ScriptDriver::RunLine(const std::string& raw, int lineNumber) {
    std::string line = raw;
    // The cut comes before the words are split, so a # starts a comment even inside quotes.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    auto words = SplitCommandLine(line);
    if (words.empty()) return DriverResult::Ok;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
        err_ << "line " << lineNumber << ": unknown command '" << words[0] << "'\n";
        return DriverResult::BadCommand;
    }
    std::string message;
    std::vector<std::string> args(words.begin() + 1, words.end());
    DriverResult r = it->second.handler(args, message);
    if (r == DriverResult::BadCommand)
        err_ << "line " << lineNumber << ": " << message << "\n";
    else if (r == DriverResult::ExpectationFailed)
        err_ << "line " << lineNumber << ": expectation failed: " << message << "\n";
    return r;
}

DriverResult ScriptDriver::Run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // The script stops at the first result other than Ok. Blank lines are counted too, so the
        // numbers in messages match the script, starting at 1. A requested quit ends the run as Ok
        // with the remaining lines unread.
        DriverResult r = RunLine(line, ++number);
        out_.flush();
        if (r != DriverResult::Ok) return r;
        if (engine_.quitRequested()) break;
    }
    return DriverResult::Ok;
}

}  // namespace engine
