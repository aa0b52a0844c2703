// Reading the table file: header columns, fields split outside quotes, trimming, first key wins;
// and the shipped table: every key the game uses, in all 14 languages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/app/GameApp.h"
#include "game/localisation/CSVLoader.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/localisation/LocalisedText.h"
#include "game/localisation/TextLocaliserUI.h"
#include "game/scenes/ShellInterface.h"

using namespace engine;
namespace fs = std::filesystem;
using Language = LocalisationSystem::Language;

namespace {

// Feeds table text to CSVLoader and checks the key-to-text map that comes back for one language,
// then checks the same through LocalisationSystem. The TableFile tests hand text straight to a
// loader or point the content path at a folder that is not there. The ShippedTable tests load the
// real table, gather keys from a scan of the source, a fixed list and the built scenes, and look
// them up in all languages. The tables and the content path are static state shared by the tests,
// so Reset has to come between a change of path and the next load.
CSVLoader LoaderOf(const std::string& text) {
    CSVLoader loader;
    loader.csvFile = text;
    return loader;
}

TEST(TableFile, FieldsAreTrimmedAndSplitOnlyAtCommasOutsideQuotes) {
    struct Case {
        const char* line;
        const char* english;
    };
    // Trimming is not the same at both ends: for ` "  inner  " ` the spaces after the opening
    // quote go, but those before the closing quote stay. A run of closing quotes goes as a whole,
    // so `hi"""` ends as `hi`.
    for (Case c : std::vector<Case>{
             {"k,\"Hello, world\",\"Bonjour, le monde\"", "Hello, world"},
             {"k,   \"Spaced\",\"x\"", "Spaced"},
             {"k,plain,x", "plain"},
             {"k, \"  inner  \" ,x", "inner  "},
             {"k,\"say \"\"hi\"\"\",x", "say \"\"hi"},  // inner quotes are not unescaped
             {"k,\"Hello\"\r", "Hello"},
         }) {
        auto table =
            LoaderOf(std::string("\"key\",\"en\",\"fr\"\n") + c.line).GetDictionaryValues("en");
        // Stops here if the key is missing, because table["k"] below would insert an empty text
        // instead of failing.
        ASSERT_EQ(table.count("k"), 1u) << c.line;
        EXPECT_EQ(table["k"], c.english) << c.line;
    }
}

TEST(TableFile, ColumnsAreFoundByCodeInAnyOrderAndShortLinesAreSkipped) {
    // Mixes CRLF and LF endings and leaves the last line without one. The "onlyFrench" line has
    // two fields: enough for "fr" in column 1, too few for "en" in column 2.
    CSVLoader loader = LoaderOf(
        "\"key\",\"fr\",\"en\"\r\n"
        "yes,\"Oui\",\"Yes\"\r\n"
        "\n"
        "onlyFrench,\"Seul\"\n"
        "yes,\"Encore\",\"Again\"\n"
        "last,\"Dernier\",\"Last\"");
    auto english = loader.GetDictionaryValues("en");
    auto french = loader.GetDictionaryValues("fr");
    // Comparing the whole map also shows that "onlyFrench" got no empty entry in English.
    EXPECT_EQ(english,
              (std::unordered_map<std::string, std::string>{{"yes", "Yes"}, {"last", "Last"}}))
        << "the first line of a key wins; a line without the column is skipped";
    EXPECT_EQ(french.at("yes"), "Oui");
    EXPECT_EQ(french.at("onlyFrench"), "Seul");
    EXPECT_EQ(french.count(""), 0u) << "empty lines are no entries";
}

TEST(TableFile, CodeMissingFromTheHeaderIsLoggedAndGivesAnEmptyTable) {
    // The captured log is shared, so older messages are dropped before the look-up that should
    // log.
    Debug::ClearCaptured();
    auto table = LoaderOf("\"key\",\"en\"\nk,\"v\"").GetDictionaryValues("ko");
    EXPECT_TRUE(table.empty());
    bool logged = false;
    // Looks for the quoted code at Error level, so an unrelated error does not count.
    for (const auto& e : Debug::Captured())
        logged =
            logged || (e.level == LogLevel::Error && e.text.find("\"ko\"") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST(TableFile, MissingFileLeavesEveryLookUpShowingItsKey) {
    const std::string saved = Application::settings().contentPath;
    Application::settings().contentPath = "/nonexistent/tollgrove";
    // Forgets tables loaded earlier; otherwise the look-up could be answered from them and not
    // touch the missing folder.
    LocalisationSystem::Reset();
    Debug::ClearCaptured();
    // Init is not called here: the look-up itself has to try the load, then fall back to the key.
    EXPECT_EQ(LocalisationSystem::GetLocalisedValue("storeMenu_free"), "storeMenu_free");
    EXPECT_TRUE(LocalisationSystem::isInit) << "tried once; not again for every label";
    Application::settings().contentPath = saved;
    // Comes after the path is restored, so the next use loads from the real folder instead of
    // keeping the failed attempt.
    LocalisationSystem::Reset();
}

// ---- the shipped table ----

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are, line endings included. A file that can't be opened
    // gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keys the game's texts are looked up by, as its source asks for them: a label bound with
// LocaliseLabel(label, "key") or a text read with GetLocalisedValue("key"), MenuText("key") or
// LocalisedFormat("key", ...).
std::set<std::string> KeysUsedBySource() {
    std::set<std::string> keys;
    const std::regex use(
        R"((LocaliseLabel\s*\([^;"]*|(?:GetLocalisedValue|MenuText|LocalisedFormat)\s*\()\s*"([^"]+)\")");
    for (const char* folder : {"game", "apps"}) {
        const fs::path root = fs::path(TG_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it)
                keys.insert((*it)[2].str());
        }
    }
    return keys;
}

// Keys the other parts of the game look texts up by.
const std::set<std::string>& KeysTheGameNames() {
    static const std::set<std::string> keys = {
        "resultMenu_Title_0",
        "resultMenu_Title_1",
        "resultMenu_Title_2",
        "resultMenu_Title_3",
        "resultMenu_Title_4",
        "resultMenu_Title_5",
        "resultMenu_level",
        "resultMenu",
        "resultsMenu_alreadyCompleted",
        "profileMenu_recoverProfile",
        "campaignMenu_footer",
        "storeMenu_free",
        "storeMenu_server",
        "menuTitle_profile",
        "menuTitle_campaign",
        "menuTitle_bonus",
        "themesMenu_equip",
        "themesMenu_equipped",
        "bonusMenu_dateFormat",
        "profileMenu_setupDone",
        "profileMenu_recoverDone",
    };
    return keys;
}

class ShippedTable : public ::testing::Test {
protected:
    void SetUp() override {
        Application::settings().contentPath = TG_CONTENT_DIR;
        // The path is set first, then old tables are dropped, then Init reads the shipped ones.
        LocalisationSystem::Reset();
        LocalisationSystem::Init();
    }
    void TearDown() override { LocalisationSystem::Reset(); }
};

// Keys the scenes bind their labels to: every scene of the game is built and every localised
// label in it (shown or not) is read, together with the shell's drop-downs.
std::set<std::string> KeysBoundByScenes() {
    std::set<std::string> keys;
    // The process id keeps test programs running side by side out of each other's data folder.
    const fs::path dir = fs::temp_directory_path() / ("tg_keys_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The inner block destroys the app, then the engine it refers to, before the data folder
        // is deleted.
        Engine engine;
        GameOptions options;
        options.dataDir = dir;
        options.seed = 1;
        options.offline = true;  // no test reaches the network
        options.contentDir = TG_CONTENT_DIR;
        GameApp app(engine, options);
        engine.RegisterScene("ShellMenus", 90, [] {
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* topBar = GameObject::Create("TopBar", &canvas->transform());
            shell_interface::BuildTopBarMenus(*canvas, *topBar);
            shell_interface::BuildHelpingHand(*canvas, {0, 0}, nullptr);
        });
        // "ShellMenus" is listed by name because the loop asks for scene numbers 0 to 9. Numbers
        // without a scene are skipped; a game scene numbered 10 or more would need a higher limit.
        std::vector<std::string> scenes = {"ShellMenus"};
        for (int i = 0; i < 10; ++i)
            if (auto name = engine.SceneNameAt(i)) scenes.push_back(*name);
        for (const std::string& scene : scenes) {
            engine.RequestLoad(scene);
            // RequestLoad is a request, so frames have to run before the scene's labels can be
            // searched.
            for (int f = 0; f < 3; ++f) engine.RunFrame(1.0 / 60);
            for (auto* label : FindObjectsOfType<TextLocaliserUI>(true)) keys.insert(label->key);
        }
    }
    fs::remove_all(dir);
    return keys;
}

TEST_F(ShippedTable, HoldsEveryKeyTheGameUsesInEveryLanguage) {
    std::set<std::string> keys = KeysBoundByScenes();
    // Without this check, scenes that built no labels would just shorten the key list and the test
    // would still pass.
    EXPECT_TRUE(keys.count("settingsMenu_title")) << "the scenes' labels were found";
    for (const std::string& key : KeysUsedBySource()) keys.insert(key);
    // Calls the function twice for one range, which works because both calls return the same
    // static set.
    keys.insert(KeysTheGameNames().begin(), KeysTheGameNames().end());
    // The game ran in this process and shares the static tables, so they are read afresh before
    // the check.
    LocalisationSystem::Reset();
    LocalisationSystem::Init();
    for (const std::string& key : keys) {
        for (Language l : LocalisationSystem::All()) {
            auto& table = LocalisationSystem::TableOf(l);
            auto it = table.find(key);
            // Has to stop the test, since `it->second` below must not be read at the end of the
            // table.
            ASSERT_NE(it, table.end())
                << "localisation.csv has no " << LocalisationSystem::NameOf(l) << " text for \""
                << key << "\"";
            EXPECT_FALSE(it->second.empty())
                << key << " is empty in " << LocalisationSystem::NameOf(l);
        }
    }
}

TEST_F(ShippedTable, EveryLanguageHasItsOwnTextsAndEveryKeyOneLine) {
    // Words some languages share with English, letter for letter.
    const std::set<std::pair<std::string, std::string>> sameAsEnglish = {
        {"menuTitle_bonus", "French"},
        {"campaignMenu_block", "German"},
        {"profileMenu_password", "Italian"},
    };
    const auto& english = LocalisationSystem::localisedEN;
    ASSERT_GT(english.size(), 20u);
    for (Language l : LocalisationSystem::All()) {
        const auto& table = LocalisationSystem::TableOf(l);
        EXPECT_EQ(table.size(), english.size()) << LocalisationSystem::NameOf(l);
        if (l == Language::English) continue;
        for (const auto& [key, text] : english) {
            if (!table.count(key) || sameAsEnglish.count({key, LocalisationSystem::NameOf(l)}))
                continue;
            EXPECT_NE(table.at(key), text)
                << key << " in " << LocalisationSystem::NameOf(l) << " is the English text";
        }
    }
    // A key on two lines would silently hide the second: the table has each key once.
    std::istringstream lines(ReadFile(fs::path(TG_CONTENT_DIR) / "localisation.csv"));
    std::string line;
    std::map<std::string, int> seen;
    std::getline(lines, line);
    CSVLoader loader;
    while (std::getline(lines, line))
        if (!line.empty()) ++seen[loader.TrimField(loader.SplitFields(line)[0])];
    for (const auto& [key, n] : seen) EXPECT_EQ(n, 1) << key;
}

TEST_F(ShippedTable, EveryLineHasATextInEveryColumn) {
    std::istringstream lines(ReadFile(fs::path(TG_CONTENT_DIR) / "localisation.csv"));
    std::string header, line;
    std::getline(lines, header);
    CSVLoader loader;
    const size_t columns = loader.SplitFields(header).size();
    ASSERT_EQ(columns, 1u + LocalisationSystem::kLanguageCount) << header;
    int number = 1;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty()) continue;
        const std::vector<std::string> fields = loader.SplitFields(line);
        ASSERT_EQ(fields.size(), columns) << "line " << number << ": " << line;
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_FALSE(loader.TrimField(fields[i]).empty())
                << "line " << number << " (" << loader.TrimField(fields[0]) << "), column " << i;
    }
}

TEST(LocalisedText, DatesFollowTheirPatternAndNumbersFillTheirPlace) {
    struct Case {
        const char* pattern;
        int month, day, year;
        const char* shown;
    };
    for (Case c : std::vector<Case>{{"MM/dd/yy", 1, 5, 2027, "01/05/27"},
                                    {"dd.MM.yy", 12, 17, 2026, "17.12.26"},
                                    {"yyyy年M月d日", 1, 5, 2027, "2027年1月5日"},
                                    {"yyyy년 M월 d일", 11, 30, 2026, "2026년 11월 30일"},
                                    {"d/M/yyyy", 3, 9, 2030, "9/3/2030"},
                                    {"yy-MM-dd", 7, 4, 2005, "05-07-04"}})
        EXPECT_EQ(FormatDate(c.pattern, c.month, c.day, c.year), c.shown) << c.pattern;
    EXPECT_EQ(FillPlaceholder("Block {0}", "7"), "Block 7");
    EXPECT_EQ(FillPlaceholder("第 {0} 组", "12"), "第 12 组");
    EXPECT_EQ(FillPlaceholder("{0} and {0}", "1"), "1 and 1");
    EXPECT_EQ(FillPlaceholder("no number", "1"), "no number");
}

TEST_F(ShippedTable, QuotedTextsKeepTheirCommas) {
    LocalisationSystem::SetLocalisedLanguage("German");
    const std::string credits = LocalisationSystem::GetLocalisedValue("creditsMenu_text");
    EXPECT_NE(credits.find("Design, Rätsel, Code"), std::string::npos) << credits;
    // First and last letters show that the outer quotes are gone and that the text was not cut at
    // a comma.
    EXPECT_EQ(credits.front(), 'T');
    EXPECT_EQ(credits.back(), '!');
}

}  // namespace
