// Tests of label layout: wrapping at spaces and inside space-less scripts, newlines, alignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/TextLayout.h"

namespace engine::sdl {
namespace {

// Every character (code point) is 10 pixels wide; lines are 20 pixels apart.
float Width(const std::string& s, int) {
    float w = 0;
    for (unsigned char c : s) w += (c & 0xC0) != 0x80 ? 10.0f : 0.0f;
    return w;
}
RunMetrics Metrics(int run) {
    return run == 1 ? RunMetrics{24, 6, 30} : RunMetrics{16, 4, 20};
}

std::vector<TextRun> Runs(std::vector<std::string> texts) {
    std::vector<TextRun> runs;
    for (auto& t : texts) runs.push_back({t, Color::white(), 40, false, false});
    return runs;
}

std::vector<std::string> Lines(const std::vector<PlacedText>& placed) {
    std::vector<std::string> lines;
    float y = -1;
    for (const auto& p : placed) {
        if (lines.empty() || p.y != y) lines.emplace_back();
        y = p.y;
        lines.back() += p.text;
    }
    return lines;
}

TEST(TextLayoutTest, WordsWrapAtSpacesAndNewlinesAlwaysBreak) {
    auto placed = LayoutText(Runs({"the road ends here\nnext"}), {100, 200}, Width, Metrics);
    EXPECT_EQ(Lines(placed), (std::vector<std::string>{"the road", "ends here", "next"}));
}

TEST(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenCharacters) {
    auto placed = LayoutText(Runs({"ab abcdefghijkl"}), {50, 200}, Width, Metrics);
    EXPECT_EQ(Lines(placed), (std::vector<std::string>{"ab", "abcde", "fghij", "kl"}));
}

TEST(TextLayoutTest, ScriptsWithoutSpacesBreakBetweenAnyTwoCharacters) {
    // Five kana (10 px each) in a 30 px box.
    auto placed = LayoutText(Runs({"\u3042\u3044\u3046\u3048\u304a"}), {30, 200}, Width, Metrics);
    EXPECT_EQ(Lines(placed), (std::vector<std::string>{"\u3042\u3044\u3046", "\u3048\u304a"}));
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        float x, y;
    };
    // "abc" is 30 px wide and one 20 px line high in a 100 x 60 box.
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 35, 20},
                          Case{TextAnchor::LowerRight, 70, 40}, Case{TextAnchor::UpperRight, 70, 0},
                          Case{TextAnchor::LowerLeft, 0, 40}}) {
        auto placed = LayoutText(Runs({"abc"}), {100, 60, c.anchor}, Width, Metrics);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_FLOAT_EQ(placed[0].x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(placed[0].y, c.y) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayoutTest, RunsOfDifferentSizesShareABaselineAndTheTallestSetsTheLine) {
    // Run 1 has a 24 px ascent against run 0's 16 px: run 0 sits 8 px lower on the line.
    auto placed = LayoutText(Runs({"ab ", "CD", " ef"}), {1000, 200}, Width, Metrics);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_FLOAT_EQ(placed[0].y, 8);
    EXPECT_FLOAT_EQ(placed[1].y, 0);
    EXPECT_FLOAT_EQ(placed[1].x, 30);
    EXPECT_FLOAT_EQ(placed[2].x, 50);
    auto twoLines =
        LayoutText(Runs({"x\n", "Y"}), {1000, 200, TextAnchor::UpperLeft, 1}, Width, Metrics);
    ASSERT_EQ(twoLines.size(), 2u);
    EXPECT_FLOAT_EQ(twoLines[1].y, 20);  // the first line is run 0's 20 px
}

TEST(FontLanguage, TheCharactersChooseTheFontBeforeTheLanguageSetting) {
    struct Case {
        std::string text, language, expected;
    };
    const std::vector<Case> cases = {
        {"Play", "English", ""},
        {"Play", "Japan", "ja"},
        {"\u0e40\u0e25\u0e48\u0e19", "English", "th"},
        {"\ud50c\ub808\uc774", "English", "ko"},
        {"\u904a\u3076", "English", "ja"},     // kana: Japanese whatever the setting
        {"\u6e38\u620f", "English", "zh-cn"},  // han alone: Chinese unless told otherwise
        {"\u6e38\u620f", "Japan", "ja"},
        {"\u0418\u0433\u0440\u0430\u0442\u044c", "Russian", "ru"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontLanguageFor(c.text, c.language), c.expected) << c.text << " / " << c.language;
}

}  // namespace
}  // namespace engine::sdl
