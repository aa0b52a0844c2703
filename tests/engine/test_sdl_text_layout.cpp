// Tests of label layout: fonts per character, line breaks by the language's rules, fitting the
// box by shrinking or wrapping, alignment, and what the layout reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/TextLayout.h"

namespace engine::sdl {
namespace {

// Two pretend fonts: 0 has ASCII, 1 has Thai (and the space). Every character (code point) is
// 10 pixels wide at scale 1; lines are 20 pixels apart (run 1: 30).
constexpr int kLatin = 0, kThai = 1;

bool IsThai(char32_t cp) {
    return cp >= 0x0E00 && cp <= 0x0E7F;
}

TextMeasure Measure() {
    TextMeasure m;
    m.fontFor = [](char32_t cp, int) { return cp < 0x80 ? kLatin : IsThai(cp) ? kThai : -1; };
    m.has = [](int font, char32_t cp) {
        return font == kLatin ? cp < 0x80 : (IsThai(cp) || cp == ' ');
    };
    m.primary = [](int) { return kLatin; };
    m.width = [](const std::string& s, int, int, float scale) {
        float w = 0;
        for (unsigned char c : s) w += (c & 0xC0) != 0x80 ? 10.0f : 0.0f;
        return w * scale;
    };
    m.metrics = [](int run, int, float scale) {
        return run == 1 ? RunMetrics{24 * scale, 6 * scale, 30 * scale}
                        : RunMetrics{16 * scale, 4 * scale, 20 * scale};
    };
    return m;
}

std::vector<TextRun> Runs(std::vector<std::string> texts) {
    std::vector<TextRun> runs;
    for (auto& t : texts) runs.push_back({t, Color::white(), 40, false, false});
    return runs;
}

TextBox Box(float w, float h, TextFit fit = TextFit::WrapThenShrink, float floor = 1,
            std::string locale = "en") {
    TextBox b;
    b.width = w;
    b.height = h;
    b.fit = fit;
    b.minFontScale = floor;
    b.basePixels = 20;
    b.locale = std::move(locale);
    return b;
}

std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> lines;
    float y = -1;
    for (const auto& p : r.placed) {
        if (lines.empty() || p.y != y) lines.emplace_back();
        y = p.y;
        lines.back() += p.text;
    }
    return lines;
}

TEST(TextLayoutTest, LinesBreakWhereTheLanguageAllows) {
    struct Case {
        std::string text, locale;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"the road ends here\nnext", "en", 100, {"the road", "ends here", "next"}},
        // Thai is written without spaces: the break falls between the words ภาษา and ไทย.
        {"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22", "th", 50,
         {"\u0e20\u0e32\u0e29\u0e32", "\u0e44\u0e17\u0e22"}},
        // Japanese may break between any two kana, but "。" never starts a line.
        {"\u3042\u3044\u3046\u3002", "ja", 30, {"\u3042\u3044", "\u3046\u3002"}},
        // A word wider than the box, with no room to shrink, breaks between characters.
        {"ab abcdefghijkl", "en", 50, {"ab", "abcde", "fghij", "kl"}},
    };
    for (const Case& c : cases) {
        auto r = LayoutText(Runs({c.text}), Box(c.width, 200, TextFit::WrapThenShrink, 1, c.locale),
                            Measure());
        EXPECT_EQ(Lines(r), c.lines) << c.text;
    }
}

TEST(TextLayoutTest, AWordThatDoesNotFitShrinksRatherThanBreaking) {
    // "Petunjuk" is 80 px at full size in a 70 px box: it shrinks to 7/8 and stays whole.
    auto r = LayoutText(Runs({"Petunjuk"}), Box(70, 40, TextFit::WrapThenShrink, 0.6f, "id"),
                        Measure());
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"Petunjuk"}));
    EXPECT_LT(r.scale, 1.0f);
    EXPECT_GE(r.scale, 0.6f);
    EXPECT_LE(r.width, 70.5f);
    EXPECT_FALSE(r.overflows);
}

TEST(TextLayoutTest, TheFitChoosesBetweenWrappingAndShrinking) {
    // "aaa bbb" is 70 px in a 50 px wide, 60 px tall box.
    auto wrapped = LayoutText(Runs({"aaa bbb"}), Box(50, 60, TextFit::WrapThenShrink, 0.5f),
                              Measure());
    EXPECT_EQ(Lines(wrapped), (std::vector<std::string>{"aaa", "bbb"}));
    EXPECT_FLOAT_EQ(wrapped.scale, 1);

    auto shrunk = LayoutText(Runs({"aaa bbb"}), Box(50, 60, TextFit::ShrinkThenWrap, 0.5f),
                             Measure());
    EXPECT_EQ(Lines(shrunk), (std::vector<std::string>{"aaa bbb"}));
    EXPECT_LE(shrunk.scale, 50.0f / 70.0f);
    EXPECT_FALSE(shrunk.overflows);

    // Below its floor a one-line label wraps after all.
    auto floored = LayoutText(Runs({"aaa bbb"}), Box(50, 60, TextFit::ShrinkThenWrap, 0.9f),
                              Measure());
    EXPECT_EQ(Lines(floored), (std::vector<std::string>{"aaa", "bbb"}));

    // Two lines too tall for the box: the paragraph shrinks until they fit.
    auto tight = LayoutText(Runs({"aaa bbb"}), Box(50, 30, TextFit::WrapThenShrink, 0.5f),
                            Measure());
    EXPECT_LE(tight.height, 30.5f);
    EXPECT_FALSE(tight.overflows);
}

TEST(TextLayoutTest, TextThatCannotFitAtTheFloorIsReportedAsOverflowing) {
    auto r = LayoutText(Runs({"one two three four five six"}),
                        Box(40, 20, TextFit::WrapThenShrink, 0.8f), Measure());
    EXPECT_TRUE(r.overflows);
    EXPECT_FLOAT_EQ(r.scale, 0.8f);
    EXPECT_GT(r.height, 20.0f);
}

TEST(TextLayoutTest, EachCharacterTakesAFontThatHasIt) {
    // Thai with a digit count and a tone mark: the digits draw in the Latin font, the mark stays
    // with its Thai base, and the euro sign (in no font) is reported once and drawn as a box in
    // the font before it.
    auto r = LayoutText(Runs({"1/10 \u0e17\u0e35\u0e48 \u20ac\u20ac"}), Box(0, 0), Measure());
    ASSERT_EQ(r.placed.size(), 2u);
    EXPECT_EQ(r.placed[0].text, "1/10 ");
    EXPECT_EQ(r.placed[0].font, kLatin);
    EXPECT_EQ(r.placed[0].script, "Zyyy");
    EXPECT_EQ(r.placed[1].text, "\u0e17\u0e35\u0e48 \u20ac\u20ac");
    EXPECT_EQ(r.placed[1].font, kThai);
    EXPECT_EQ(r.placed[1].script, "Thai");
    EXPECT_EQ(r.missing, U"\u20ac");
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
        TextBox box = Box(100, 60);
        box.alignment = c.anchor;
        auto r = LayoutText(Runs({"abc"}), box, Measure());
        ASSERT_EQ(r.placed.size(), 1u);
        EXPECT_FLOAT_EQ(r.placed[0].x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.placed[0].y, c.y) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayoutTest, RunsOfDifferentSizesShareABaselineAndTheTallestSetsTheLine) {
    // Run 1 has a 24 px ascent against run 0's 16 px: run 0 sits 8 px lower on the line.
    auto r = LayoutText(Runs({"ab ", "CD", " ef"}), Box(1000, 200), Measure());
    ASSERT_EQ(r.placed.size(), 3u);
    EXPECT_FLOAT_EQ(r.placed[0].y, 8);
    EXPECT_FLOAT_EQ(r.placed[1].y, 0);
    EXPECT_FLOAT_EQ(r.placed[1].x, 30);
    EXPECT_FLOAT_EQ(r.placed[2].x, 50);
    auto twoLines = LayoutText(Runs({"x\n", "Y"}), Box(1000, 200), Measure());
    ASSERT_EQ(twoLines.placed.size(), 2u);
    EXPECT_FLOAT_EQ(twoLines.placed[1].y, 20);  // the first line is run 0's 20 px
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

// The machine's own fonts, through fontconfig.
TEST(FontChainTest, EveryCharacterOfTheGamesLanguagesFindsAFont) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.ready());
    FontChain& thai = fonts.Chain("Noto Sans Thai", "Thai", false, false);
    ASSERT_FALSE(thai.faces.empty());
    // The Thai font draws Thai; digits and Latin letters fall back to a font that has them.
    EXPECT_EQ(fonts.FaceFor(thai, U'\u0e17'), thai.faces.front());
    const int digit = fonts.FaceFor(thai, U'5');
    ASSERT_GE(digit, 0);
    EXPECT_TRUE(fonts.FaceHas(digit, U'x'));
    for (char32_t cp : {U'\u0416', U'\u3002', U'\u6e38', U'\ud50c', U'\u00e7', U'\u011f'})
        EXPECT_GE(fonts.FaceFor(thai, cp), 0) << static_cast<unsigned>(cp);
    // A script none of the game's languages uses is found by asking fontconfig for it.
    EXPECT_GE(fonts.FaceFor(thai, U'\u0639'), 0);  // Arabic
    // Nothing draws a private-use character.
    EXPECT_EQ(fonts.FaceFor(thai, U'\U000F0001'), -1);
}

}  // namespace
}  // namespace engine::sdl
