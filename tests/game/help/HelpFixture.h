// Test fixture for the help menu and the hint button: the real board scene headless with the
// help pieces built in by the help interface (help menu, hint button, debug buttons), scripted
// adverts, recorded achievements, and a switch for the network.
#pragma once

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/board/HelpMenuMechanics.h"
#include "game/board/Hint_AdManager.h"
#include "game/scenes/AdsDriver.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/HelpInterface.h"
#include "tests/game/results/ResultsFixture.h"

namespace helptest {

class HelpTest : public resultstest::ResultsTest {
protected:
    double startedAt = 0;

    void SetUp() override {
        ResultsTest::SetUp();
        AddAdsDriverCommands(*driver);
    }

    // Builds the board from the rows with the selection given and notes when the scene
    // started (its menu counts its delays from there).
    CreateBoard& PlayLevel(const std::vector<std::string>& rows, int scroll, int block, int level) {
        Data();
        const std::filesystem::path file = dir / "level.png";
        Save(file, rows);
        Run("level " + file.string());
        LoadBoard(scroll, block, level);
        startedAt = engine::Time::timeAsDouble();
        return Board();
    }
    // Runs frames until `seconds` have passed since the scene started.
    void StepUntil(double seconds) {
        const double left = startedAt + seconds - engine::Time::timeAsDouble();
        if (left > 0) Step(left);
    }

    HelpMenuMechanics& Menu() { return *Board().helpMenu; }
    Hint_AdManager& Hint() { return *Board().hintButton->GetComponent<Hint_AdManager>(); }
    engine::UIImage& Dimmer() { return *Menu().BG_Fade_IMG; }
    int PageShown() {
        int shown = -1;
        for (size_t i = 0; i < Menu().groups.size(); ++i)
            if (Menu().groups[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;  // -1 none, -2 more than one
    }
    bool Click(const std::string& name) { return engine::Button::ClickByName(name); }
    int CountXs() {
        int n = 0;
        for (auto& h : Board().activeGameBoard) n += h && h->xShown;
        return n;
    }
    int CountForbidden() {
        int n = 0;
        for (auto& h : Board().activeGameBoard) n += h && h->isBad;
        return n;
    }
    nlohmann::json DumpBoard() {
        out.str("");
        Run("dump board");
        std::istringstream lines(out.str());
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty() && line[0] == '{') last = line;
        return nlohmann::json::parse(last);
    }
};

}  // namespace helptest
