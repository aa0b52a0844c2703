// The headless driver: runs the game loop at a fixed frame time from a script, one command a line.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

// Exit codes of a script run.
enum class DriverResult { Ok = 0, ExpectationFailed = 1, BadCommand = 2 };

class ScriptDriver {
public:
    ScriptDriver(Engine& engine, std::ostream& out, std::ostream& err, double frameTime = 1.0 / 60);

    // A command handler gets the words after the command name. It returns Ok, or
    // ExpectationFailed / BadCommand with `message` set.
    using Handler =
        std::function<DriverResult(const std::vector<std::string>& args, std::string& message)>;
    void AddCommand(const std::string& name, const std::string& usage, Handler handler);
    // `dump WHAT` sections: each returns one JSON line.
    void AddDump(const std::string& what, std::function<std::string()> dump);

    DriverResult Run(std::istream& script);
    DriverResult RunLine(const std::string& line, int lineNumber);

    // Shared helpers for commands.
    void RunFrames(int frames);
    void Step(double seconds);
    Vector2 WorldToScreen(Vector2 world) const;
    void Touch(const std::string& kind, Vector2 world);
    std::ostream& out() { return out_; }
    double frameTime() const { return frameTime_; }

private:
    void AddBuiltInCommands();
    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    double frameTime_;
    struct Command {
        std::string usage;
        Handler handler;
    };
    std::map<std::string, Command> commands_;
    std::map<std::string, std::function<std::string()>> dumps_;
    size_t logMark_ = 0;
    std::vector<std::string> logSinceMark_;
    Vector2 lastTouch_;
    Connection log_;  // last, so the log stops reaching this driver before its fields go
};

// Splits a line into words; a word may be "double quoted" to hold spaces.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace engine
