// Test helpers for save files: the reference files and their expected values, and a record
// described the way those expected-value files describe one.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/profile/PlayerData.h"

namespace savefiles {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A reference file from tests/fixtures/nrbf. A missing one ends the test that needs it with a
// failure naming the file (the exception is reported by the test runner), never a crash on an
// empty record further on.
inline std::string ReadFixture(const std::string& name) {
    const std::string path = std::string(TG_FIXTURES_DIR) + "/nrbf/" + name;
    if (!std::ifstream(path, std::ios::binary)) {
        throw std::runtime_error("missing test fixture " + path +
                                 " (the reference save files live in tests/fixtures/nrbf)");
    }
    return ReadFile(path);
}

using Fields = std::map<std::string, std::string>;

// The expected-value files hold "name=value" tokens separated by blanks and line ends.
inline Fields ParseExpected(const std::string& text) {
    Fields fields;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        std::size_t eq = token.find('=');
        EXPECT_NE(eq, std::string::npos) << token;
        fields[token.substr(0, eq)] = token.substr(eq + 1);
    }
    return fields;
}

inline std::string Join(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

// The record written the way the expected-value files write it.
inline Fields Describe(const PlayerData& d) {
    Fields f;
    auto lists = [&f](const std::string& name, const std::vector<std::vector<int>>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            f[name + "[" + std::to_string(i) + "]"] = Join(v[i]);
        }
    };
    f["coinsEarned"] = std::to_string(d.coinsEarned);
    f["coinsSpent"] = std::to_string(d.coinsSpent);
    f["coinsTotal"] = std::to_string(d.coinsTotal);
    f["blocksUnlocked"] = Join(d.blocksUnlocked);
    lists("all_level_results", d.all_level_results);
    lists("blockSecretsUnlocked", d.blockSecretsUnlocked);
    f["hardUnlocked"] = d.hardUnlocked ? "True" : "False";
    f["extraBlock1Unlocked"] = d.extraBlock1Unlocked ? "True" : "False";
    f["daily_level_results"] = Join(d.daily_level_results);
    f["daily_easyLevel_Indexes"] = Join(d.daily_easyLevel_Indexes);
    f["daily_hardLevel_Indexes"] = Join(d.daily_hardLevel_Indexes);
    f["extra_level_block_1_results"] = Join(d.extra_level_block_1_results);
    f["profile_puzzlesSolved"] = std::to_string(d.profile_puzzlesSolved);
    f["themes"] = d.hasThemes ? Join(d.themes) : "null";
    return f;
}

// The three reference files and what their writer saw in them.
struct Reference {
    const char* file;
    const char* expected;
};
inline constexpr Reference kReferences[] = {
    {"fresh.dat", "fresh.expected.txt"},
    {"played.dat", "played.expected.txt"},
    {"old13.dat", "old13.expected-by-current-reader.txt"},
};

}  // namespace savefiles
