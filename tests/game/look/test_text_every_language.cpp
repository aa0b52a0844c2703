// Every screen in every language, drawn off screen: each label on it must have a font for every
// character it shows and must fit its box.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/ui/Text.h"
#include "game/app/GameApp.h"
#include "tests/game/BoardFixture.h"

namespace {

namespace fs = std::filesystem;

// Runs one test per language, and in it boots the game off screen afresh for each screen, replays
// the driver lines that lead there, draws a frame and reads the renderer's report on the labels.
// Open, Problems and Close must be called in that order, as Problems needs the running game and
// Close tears it down before the next boot. Complaints are gathered over all the screens and fail
// the test together at the end. These names are written to the Language preference and also end
// the test names, so they must stay plain letters.
const char* const kLanguages[] = {"English", "French",      "Spanish", "German",  "Dutch",
                                  "Russian", "Thai",        "Japan",   "Portueguese",
                                  "Chinese", "Italian",     "Indonesian", "Turkish", "Korean"};

// The screens a player reads, each reached by driver lines from a fresh start.
struct Screen {
    // Put in front of each complaint, to tell which screen a label was on.
    std::string name;
    // Run in order after the boot. "level @results" is a placeholder that Open swaps for the path
    // of a board image it writes.
    std::vector<std::string> lines;
    bool showsText = true;  // the splash is pictures only
};

// The board the results screen is won on: a plain column, so the test does not depend on the
// shipped packs' layouts.
const std::vector<std::string> kResultsBoard = {"E....", ".....", ".....", ".....",
                                                ".....", ".....", "S...."};

// The results are a first win of block 2 level 2 (played on kResultsBoard), with its flowers,
// wheel and reward counters.
const std::vector<Screen>& Screens() {
    // Built on the first call and shared by all languages. The results entry drags up column 0
    // from S at (0,0) to E at (0,6), so it must change along with the seven rows of kResultsBoard.
    static const std::vector<Screen> screens = {
        {"start", {"step 0.5"}, false},
        {"campaign menu", {"scene Menu_Level", "step 1"}},
        {"profile page", {"scene Menu_Level", "step 1", "click LeftArrow", "step 1"}},
        {"daily and extra page", {"scene Menu_Level", "step 1", "click RightArrow", "step 1"}},
        {"themes menu", {"scene Menu_Level", "step 1", "click Themes_Button", "step 1"}},
        {"settings", {"scene Menu_Level", "step 1", "click Settings_Button", "step 1"}},
        // Every language's name in its own script.
        {"language menu",
         {"scene Menu_Level", "step 1", "click Settings_Button", "step 1", "click Language_Button",
          "step 1"}},
        {"board and hint button", {"select 1 1 1", "scene Game", "step 1.5"}},
        {"help pop-up", {"select 1 1 1", "scene Game", "step 1.5", "click Help_Button", "step 1"}},
        {"results",
         {"level @results", "select 0 2 2", "scene Game", "step 1.5",
          "drag 0,0 0,1 0,2 0,3 0,4 0,5 0,6", "step 5"}},
    };
    return screens;
}

// Walks up the parents and puts each name in front, so a Text under Button under Canvas reads
// "Canvas/Button/Text".
std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name;
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Turns one code point into UTF-8 so that a missing character can be printed. U+00E9 takes two
// bytes, C3 A9; the Thai letter U+0E01 takes three, E0 B8 81. Each trailing byte carries six bits.
std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

class TextEveryLanguage : public ::testing::TestWithParam<const char*> {
protected:
    // Boots the game off screen in the test's language and plays the screen's lines.
    void Open(const Screen& screen) {
        // The process id and language keep test processes running side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("tg_text_" + std::to_string(::getpid()) + "_" + GetParam());
        // Clears any leftovers, so each screen starts without saved progress from the one before.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Debug::ClearCaptured();
        engine_ = std::make_unique<engine::Engine>();
        GameOptions options;
        options.dataDir = dir_ / "data";
        // A fixed seed, so a failure can be repeated.
        options.seed = 11;
        options.contentDir = TG_CONTENT_DIR;
        app_ = std::make_unique<GameApp>(*engine_, options);
        driver_ = std::make_unique<engine::ScriptDriver>(*engine_, out_, err_);
        // Has to come before the first Run, so that the driver knows the game's own commands by
        // then.
        app_->AddDriverCommands(*driver_);
        platform_ = std::make_unique<engine::sdl::SdlPlatform>(*engine_);
        engine::sdl::PlatformOptions po;
        po.offscreen = true;
        po.artDir = fs::path(TG_CONTENT_DIR) / "art";
        std::string error;
        ASSERT_TRUE(platform_->Open(po, &error)) << error;
        platform_->SetScripted(true);
        // Set before Start, so the game comes up in this language from its first scene.
        Run(std::string("prefs set Language string ") + GetParam());
        app_->Start();
        driver_->RunFrames(2);
        // Copied, because the placeholder line is rewritten below while the screens are shared and
        // const.
        for (std::string line : screen.lines) {
            if (line == "level @results") {
                const fs::path file = dir_ / "results_board.png";
                ASSERT_TRUE(engine::SavePng(testboard::ImageFromRows(kResultsBoard), file));
                line = "level " + file.string();
            }
            Run(line);
        }
    }
    // The driver, platform and app were all built on the engine, so they go first and the engine
    // last; the folder is deleted once nothing is running on it.
    void Close() {
        driver_.reset();
        platform_.reset();
        app_.reset();
        engine_.reset();
        fs::remove_all(dir_);
    }
    // A failed assertion returns from here alone, not from Open or the test, which is why the test
    // asks HasFatalFailure afterwards.
    void Run(const std::string& line) {
        ASSERT_EQ(driver_->RunLine(line, 1), engine::DriverResult::Ok) << line << "\n" << err_.str();
    }

    // Draws the screen and lists every label on it that lacks a glyph or overflows its box.
    std::vector<std::string> Problems(const Screen& screen) {
        // The reports looked up below come from drawing, so the frame has to be drawn first.
        platform_->CaptureNow();
        std::vector<std::string> problems;
        int checked = 0;
        for (engine::Text* label : engine::FindObjectsOfType<engine::Text>()) {
            if (!label->isActiveAndEnabled() || label->RichTextPlain().empty()) continue;
            const engine::sdl::TextReport* report = platform_->renderer()->TextReportOf(*label);
            if (!report) continue;  // not on screen
            // Counted after the skips, so it tells how many labels were really examined.
            ++checked;
            const std::string where = screen.name + ": " + PathOf(*label->gameObject()) + " \"" +
                                      label->RichTextPlain() + "\"";
            if (!report->missing.empty()) {
                std::string chars;
                for (char32_t cp : report->missing) chars += Utf8(cp);
                problems.push_back(where + " has no font for \"" + chars + "\"");
            }
            // Not an else: one label can both lack characters and overflow, and then gives two
            // complaints.
            if (report->overflows) {
                std::ostringstream o;
                o << where << " overflows its box: " << report->width << " x " << report->height
                  << " px in " << report->boxWidth << " x " << report->boxHeight << " at scale "
                  << report->scale;
                problems.push_back(o.str());
            }
        }
        // Without this, a screen that failed to appear would pass with nothing to complain about.
        if (screen.showsText) {
            EXPECT_GT(checked, 0) << screen.name << " showed no label";
        }
        return problems;
    }

    fs::path dir_;
    // Declared ahead of what is built on it, so it is destroyed last even when a test returns
    // without Close. The streams likewise outlive the driver that writes to them.
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<GameApp> app_;
    std::ostringstream out_, err_;
    std::unique_ptr<engine::ScriptDriver> driver_;
    std::unique_ptr<engine::sdl::SdlPlatform> platform_;
};

TEST_P(TextEveryLanguage, EveryLabelDrawsEveryCharacterAndFitsItsBox) {
    std::vector<std::string> problems;
    for (const Screen& screen : Screens()) {
        Open(screen);
        // Stops before Problems, which would otherwise use a platform or screen that never came
        // up.
        if (HasFatalFailure()) return;
        for (std::string& p : Problems(screen)) problems.push_back(std::move(p));
        Close();
    }
    // Joined into one message, so a single run names all the labels to mend in this language.
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << GetParam() << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextEveryLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
