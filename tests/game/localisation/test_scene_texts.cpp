// What the player reads in every language: each label of the start, menu (with its profile form,
// themes panel and drop-downs) and board scenes shows only the chosen language's table texts,
// numbers and signs; no English word the table does not give for that language.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/app/GameApp.h"
#include "game/localisation/LocalisationSystem.h"

using namespace engine;
namespace fs = std::filesystem;
using Language = LocalisationSystem::Language;

namespace {

// The pieces of every text of the current language's table, longest first; a text with a
// number to fill ("Block {0}") gives the parts around the number.
std::vector<std::string> TablePieces() {
    std::vector<std::string> pieces;
    for (const auto& [key, text] : LocalisationSystem::TableOf(LocalisationSystem::language)) {
        size_t from = 0;
        while (true) {
            const size_t at = text.find("{0}", from);
            const std::string piece = text.substr(from, at == std::string::npos ? at : at - from);
            if (!piece.empty()) pieces.push_back(piece);
            if (at == std::string::npos) break;
            from = at + 3;
        }
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return pieces;
}

// What is left of a label's text once the table's texts, board sizes ("7x10") and numbers are
// taken out, if it still holds a Latin letter: an English word the table did not give.
std::string LeftoverLetters(std::string text, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces)
        for (size_t at; (at = text.find(piece)) != std::string::npos;)
            text.replace(at, piece.size(), " ");
    text = std::regex_replace(text, std::regex("[0-9]+x[0-9]+"), " ");
    const bool letters = std::any_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    return letters ? text : "";
}

class ShippedTexts : public ::testing::Test {
protected:
    void SetUp() override {
        Application::settings().contentPath = TG_CONTENT_DIR;
        LocalisationSystem::Reset();
        LocalisationSystem::Init();
    }
    void TearDown() override { LocalisationSystem::Reset(); }
};

TEST_F(ShippedTexts, TheCheckFindsEnglishLeftInAnotherLanguage) {
    LocalisationSystem::SetLocalisedLanguage("German");
    const auto pieces = TablePieces();
    EXPECT_EQ(LeftoverLetters("Tagesrätsel leicht", pieces), "");
    EXPECT_EQ(LeftoverLetters("Freischalten für 75", pieces), "");
    EXPECT_EQ(LeftoverLetters("Block 12", pieces), "") << "German writes Block too";
    EXPECT_EQ(LeftoverLetters("7x10", pieces), "");
    EXPECT_NE(LeftoverLetters("Daily Easy", pieces), "");
    EXPECT_NE(LeftoverLetters("Unlock for 75", pieces), "");
    EXPECT_NE(LeftoverLetters("Gratis coins", pieces), "") << "half translated";
}

// Labels the table has no business with: the languages' own names in the language menu, the
// version number, the game's name on the splash, and the debug controls (developers' English).
bool OutsideTheTable(const Text& label) {
    const Transform* parent = label.gameObject()->transform().parent();
    const std::string parentName = parent ? parent->gameObject()->name : "";
    const std::string& name = label.gameObject()->name;
    return parentName.rfind("Language_", 0) == 0 || parentName == "Debug_Switch" ||
           parentName == "SecretFlowerTest" || name == "LogoText";
}

struct Finding {
    std::string scene, object, text;
};

// Loads each scene with the language stored as the player's choice and reads every label,
// shown or not, once the scene's components have filled them.
std::vector<Finding> EnglishLeftIn(Language language) {
    std::vector<Finding> found;
    const fs::path dir =
        fs::temp_directory_path() / ("tg_scene_texts_" + std::to_string(::getpid()) + "_" +
                                     LocalisationSystem::NameOf(language));
    fs::remove_all(dir);
    {
        Engine engine;
        GameOptions options;
        options.dataDir = dir;
        options.seed = 1;
        options.offline = true;  // the board, menu and form as a player without network sees them
        options.contentDir = TG_CONTENT_DIR;
        GameApp app(engine, options);
        PlayerPrefs::SetString("Language", LocalisationSystem::NameOf(language));
        for (int index : {0, 1, 2}) {
            const auto scene = engine.SceneNameAt(index);
            if (!scene) continue;
            engine.RequestLoad(*scene);
            for (int f = 0; f < 75; ++f) engine.RunFrame(1.0 / 60);  // past the 0.5 s checks
            const auto pieces = TablePieces();
            for (Text* label : FindObjectsOfType<Text>(true)) {
                if (OutsideTheTable(*label)) continue;
                const std::string left = LeftoverLetters(label->text, pieces);
                if (!left.empty())
                    found.push_back({*scene, label->gameObject()->name, label->text});
            }
        }
    }
    fs::remove_all(dir);
    return found;
}

TEST_F(ShippedTexts, EveryLabelOfEveryPlayersSceneShowsTheChosenLanguage) {
    for (Language l : LocalisationSystem::All()) {
        const std::vector<Finding> found = EnglishLeftIn(l);
        for (const Finding& f : found)
            ADD_FAILURE() << LocalisationSystem::NameOf(l) << ": " << f.scene << " / " << f.object
                          << " shows \"" << f.text << "\"";
        EXPECT_EQ(LocalisationSystem::language, l) << "the scenes applied the stored language";
    }
}

}  // namespace
