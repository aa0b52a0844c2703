// A small command-line flag parser shared by the programs: --help, --version, unknown flags.
#pragma once

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace apps {

// Maps flag names to setters. A program registers its flags with Switch and Value, then calls
// Parse, which looks up each argument that starts with "--" and hands its value to the setter;
// what does not start that way is returned to the caller. Setters write through pointers or
// references, so their targets must live until Parse is done.
class Flags {
public:
    Flags(std::string program, std::string summary)
        : program_(std::move(program)), summary_(std::move(summary)) {}

    void Switch(const std::string& name, const std::string& help, bool* target) {
        order_.push_back(name);
        specs_[name] = {help, "", [target](const std::string&) { *target = true; return true; },
                        false};
    }
    void Value(const std::string& name, const std::string& valueName, const std::string& help,
               std::function<bool(const std::string&)> set) {
        order_.push_back(name);
        specs_[name] = {help, valueName, std::move(set), true};
    }

    // Parses argv; prints help or version and exits 0, or a one-line error and exits 2.
    std::vector<std::string> Parse(int argc, char** argv) {
        std::vector<std::string> positional;
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                PrintHelp();
                std::exit(0);
            }
            if (arg == "--version") {
                std::cout << program_ << " " << TG_VERSION << "\n";
                std::exit(0);
            }
            // A single dash does not make a flag: "-" or "-x" is returned as a positional
            // argument, with "-h" handled above.
            if (arg.rfind("--", 0) != 0) {
                positional.push_back(arg);
                continue;
            }
            std::string value;
            bool inlineValue = false;
            // Cuts at the first '=', so the value may contain more of them: "--db=a?b=c" becomes
            // "--db" and "a?b=c".
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
            auto it = specs_.find(arg);
            // Fail does not return, so the iterator is valid from here on.
            if (it == specs_.end()) Fail("unknown flag " + arg + " (see --help)");
            if (it->second.takesValue && !inlineValue) {
                if (i + 1 >= argc) Fail(arg + " needs a value " + it->second.valueName);
                // The next argument is taken whatever it looks like, so "-5" can be a value, and
                // advancing i keeps the loop from parsing it again.
                value = argv[++i];
            }
            if (!it->second.set(value)) Fail("bad value for " + arg + ": '" + value + "'");
        }
        return positional;
    }

    // Public so that programs can report their own checks in the same form. std::exit does not run
    // the destructors of the caller's locals.
    [[noreturn]] void Fail(const std::string& message) const {
        std::cerr << program_ << ": " << message << "\n";
        std::exit(2);
    }

    void PrintHelp() const {
        std::cout << "usage: " << program_ << " [flags]\n" << summary_ << "\n\n";
        for (const auto& name : order_) {
            const Spec& s = specs_.at(name);
            std::string left = name + (s.takesValue ? " " + s.valueName : "");
            // Pads the left column to 24 characters: "--seed N" has 8 and gets 16 spaces. A longer
            // entry gets one space, so its help starts further right.
            std::cout << "  " << left << std::string(left.size() < 24 ? 24 - left.size() : 1, ' ')
                      << s.help << "\n";
        }
        std::cout << "  --help                  show this help\n"
                  << "  --version               show the version\n";
    }

    // The whole text must be a number: for "12x" stol uses 2 of 3 characters and the result is
    // false. Empty text makes stol throw, which also ends as false. On failure out keeps its old
    // value.
    static bool ToInt(const std::string& s, int& out) {
        try {
            size_t used = 0;
            long v = std::stol(s, &used);
            if (used != s.size()) return false;
            out = static_cast<int>(v);
            return true;
        } catch (...) {
            return false;
        }
    }
    // Unlike ToInt, this writes out before checking for trailing text: "1.5x" leaves 1.5 there and
    // returns false.
    static bool ToDouble(const std::string& s, double& out) {
        try {
            size_t used = 0;
            out = std::stod(s, &used);
            return used == s.size();
        } catch (...) {
            return false;
        }
    }

private:
    struct Spec {
        std::string help, valueName;
        std::function<bool(const std::string&)> set;
        bool takesValue = false;
    };
    std::string program_, summary_;
    // Registration order for the help text, since the map sorts by name.
    std::vector<std::string> order_;
    std::map<std::string, Spec> specs_;
};

}  // namespace apps
