// Loading the level colour table and its refusals.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "puzzle/Palette.h"

namespace puzzle {
namespace {

// A complete palette text with one line replaced or appended by each case.
std::string PaletteText(const std::string& replaceLine = "", int lineToReplace = 0) {
    std::string text = "kind,r,g,b,a\n";
    int line = 2;
    int value = 1;
    for (Kind kind : kAllKinds) {
        if (line == lineToReplace) {
            text += replaceLine + "\n";
        } else {
            // The red channel rises by one per line, so no two generated lines share a colour.
            text += std::string(KindName(kind)) + "," + std::to_string(value) + ",0,0,255\n";
        }
        ++line;
        ++value;
    }
    return text;
}

TEST(Palette, TheShippedPaletteListsEveryKindInADistinctColour) {
    const PaletteLoad load = Palette::FromFile(TG_CONTENT_DIR "/levels/palette.csv");
    ASSERT_TRUE(load.palette) << load.error;
    const Palette& palette = *load.palette;
    std::set<std::tuple<int, int, int, int>> colours;
    for (Kind kind : kAllKinds) {
        const Rgba c = palette.ColorOf(kind);
        // The set drops repeats, so its size reaches kKindCount below only if no two kinds share a
        // colour.
        colours.insert({c.r, c.g, c.b, c.a});
        EXPECT_EQ(palette.KindOf(c), kind);
        EXPECT_EQ(c.a, 255) << "level images are opaque: " << KindName(kind);
    }
    EXPECT_EQ(colours.size(), static_cast<size_t>(kKindCount));
    // The designer's tints, so boards read the same in both places.
    EXPECT_EQ(palette.ColorOf(Kind::Green), (Rgba{0, 255, 33, 255}));
    EXPECT_EQ(palette.ColorOf(Kind::Red), (Rgba{255, 17, 0, 255}));
    EXPECT_EQ(palette.ColorOf(Kind::Road), (Rgba{0, 238, 255, 255}));
    EXPECT_EQ(palette.ColorOf(Kind::Open), (Rgba{0, 0, 0, 255}));
}

TEST(Palette, KeepsFileOrderAndLooksColoursUpBothWays) {
    std::string text = "kind,r,g,b,a\r\n";
    // Reversed order, with spaces and Windows line ends, and a trailing blank line.
    int value = 0;
    // Walking backwards gives WaterRoad green 0, Road green 1 and Start, the last of 14 kinds,
    // green 13, which the lookups below rely on.
    for (auto it = kAllKinds.rbegin(); it != kAllKinds.rend(); ++it) {
        text += std::string(KindName(*it)) + ", 9, " + std::to_string(value++) + ", 7 ,255\r\n";
    }
    text += "\r\n";
    const PaletteLoad load = Palette::FromCsv(text);
    ASSERT_TRUE(load.palette) << load.error;
    const auto& entries = load.palette->Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kKindCount));
    EXPECT_EQ(entries.front().kind, Kind::WaterRoad);
    EXPECT_EQ(entries.back().kind, Kind::Start);
    EXPECT_EQ(load.palette->ColorOf(Kind::Start), (Rgba{9, 13, 7, 255}));
    EXPECT_EQ(load.palette->KindOf(Rgba{9, 1, 7, 255}), Kind::Road);
    // Differs from Road's colour in alpha alone, so a lookup has to match all four channels and
    // give no kind for a near miss.
    EXPECT_EQ(load.palette->KindOf(Rgba{9, 1, 7, 254}), std::nullopt);
}

TEST(Palette, RefusesABadFileAndNamesTheLine) {
    struct Case {
        std::string text;
        std::string expectedError;
    };
    // The two duplicate cases keep their causes apart: the repeated start has red 100, which no
    // generated line uses, so only its kind clashes, while the water line repeats start's colour.
    // The last text stops after start, so end is the first kind reported missing.
    const Case cases[] = {
        {"", "palette is empty"},
        {"colour,r,g,b\nstart,1,2,3,4\n", "palette line 1: expected the header"},
        {PaletteText("lava,1,2,3,255", 4), "palette line 4: unknown kind \"lava\""},
        {PaletteText("open,1,2,256,255", 4), "palette line 4: \"256\" is not a colour value"},
        {PaletteText("open,1,2,-1,255", 4), "palette line 4: \"-1\" is not a colour value"},
        {PaletteText("open,1,x2,3,255", 4), "palette line 4: \"x2\" is not a colour value"},
        {PaletteText("open,1,2,,255", 4), "palette line 4: \"\" is not a colour value"},
        {PaletteText("open,1,2,3", 4), "palette line 4: expected 5 fields"},
        {PaletteText("open,1,2,3,4,5", 4), "palette line 4: expected 5 fields"},
        {PaletteText("start,100,0,0,255", 5),
         "palette line 5: kind \"start\" is already listed on line 2"},
        // Line 2 is start in 1,0,0,255.
        {PaletteText("water,1,0,0,255", 5),
         "palette line 5: colour 1,0,0,255 is already used by \"start\" on line 2"},
        {"kind,r,g,b,a\nstart,1,2,3,255\n", "palette has no line for kind \"end\""},
    };
    for (const Case& c : cases) {
        const PaletteLoad load = Palette::FromCsv(c.text);
        EXPECT_FALSE(load.palette) << c.text;
        // A substring match, so a case needs to give only the part of the message that matters to
        // it.
        EXPECT_NE(load.error.find(c.expectedError), std::string::npos)
            << "error: " << load.error << "\nexpected: " << c.expectedError;
    }
}

TEST(Palette, FileErrorsNameTheFile) {
    const PaletteLoad load = Palette::FromFile("/nonexistent/palette.csv");
    EXPECT_FALSE(load.palette);
    // Compared whole: the path leads the message, and there is no line number because nothing was
    // read.
    EXPECT_EQ(load.error, "/nonexistent/palette.csv: cannot open the palette file");
}

}  // namespace
}  // namespace puzzle
