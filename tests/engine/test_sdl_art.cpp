// Tests of art keys: drawing files, palettes and placeholders, bleed, and the shipped art set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/sdl/ArtLibrary.h"
#include "engine/platform/sdl/SvgRaster.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders, so callers may name nested paths directly, and replaces a
// file that already exists. The stream is a temporary that closes at the end of its statement, so
// the text is on disk before a library reads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Its only colour is the placeholder {{fill}}, so the colour found in the resolved text shows
// which palette was used.
const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
    R"(<rect width="10" height="10" fill="{{fill}}"/></svg>)";

// A small art folder: a shared drawing, one theme that draws a piece of its own, palettes.
class ArtFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The run's seed and the test's name go into the folder name, so tests that run side by
        // side do not write into each other's files.
        dir_ = fs::temp_directory_path() /
               ("tg_art_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that never reached TearDown may have left, since a stray drawing or
        // alias file would change how keys resolve.
        fs::remove_all(dir_);
        Write(dir_ / "drawings/road/vertical.svg", kSquare);
        Write(dir_ / "drawings/grass1.svg", kSquare);
        // Uses {{snow}} rather than {{fill}}, so the resolved text also shows that winter's own
        // drawing was taken and not the shared square.
        Write(dir_ / "themes/winter/grass1.svg",
              R"(<svg viewBox="0 0 10 10"><rect width="10" height="10" fill="{{snow}}"/></svg>)");
        Write(dir_ / "ui/button.svg", kSquare);
        Write(dir_ / "palettes/meadow.palette", "// base\nfill = #00ff00\nsnow = #fff\n");
        // Covers two lookups at once: fill names another colour of the palette, which is defined
        // only on the line after it, and snow is not here at all and has to come from meadow.
        Write(dir_ / "palettes/winter.palette", "inherit = meadow\nfill = ice\nice = #a0c0ff\n");
        // Colours the keys outside themes/; its fill differs from both themes' so that a mix-up
        // shows in the result.
        Write(dir_ / "palettes/common.palette", "fill = #123456\n");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ArtFolder, KeysMapToTheThemesOwnDrawingElseTheSharedOne) {
    ArtLibrary art(dir_);
    struct Case {
        std::string key;
        fs::path file;
    };
    // Both themes ask for the same two pieces. Only winter has a grass1 of its own, so the other
    // three theme keys fall back to drawings/, while ui/button maps straight to its path under the
    // art folder.
    const std::vector<Case> cases = {
        {"themes/meadow/road/vertical", dir_ / "drawings/road/vertical.svg"},
        {"themes/winter/road/vertical", dir_ / "drawings/road/vertical.svg"},
        {"themes/meadow/grass1", dir_ / "drawings/grass1.svg"},
        {"themes/winter/grass1", dir_ / "themes/winter/grass1.svg"},
        {"ui/button", dir_ / "ui/button.svg"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto file = art.DrawingFile(c.key, &error);
        ASSERT_TRUE(file) << c.key << ": " << error;
        EXPECT_EQ(*file, c.file) << c.key;
    }
}

TEST_F(ArtFolder, KeysThatCannotBeDrawnSayWhy) {
    ArtLibrary art(dir_);
    struct Case {
        // A fragment of the expected message, looked up with find, so the rest of the wording may
        // change without breaking the case.
        std::string key, reasonPart;
    };
    // The first three keys are well formed but lack a palette, a drawing or a piece name. Those
    // after them are refused for their form alone: a step to a parent folder, a leading slash, an
    // empty part or a file extension never gets as far as a file lookup.
    const std::vector<Case> cases = {
        {"themes/desert/grass1", "no palette for the theme 'desert'"},
        {"themes/meadow/nothing_here", "exists"},
        {"themes/meadow", "needs a piece"},
        {"ui/../../etc/passwd", "not a plain relative name"},
        {"/etc/passwd", "not a plain relative name"},
        {"ui//button", "not a plain relative name"},
        {"ui/button.svg", "not a plain relative name"},
        {"", "not a plain relative name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(art.Resolve(c.key, &error)) << c.key;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.key << ": " << error;
    }
}

TEST_F(ArtFolder, ColoursComeFromTheKeysThemeWithInheritanceAndNamedColours) {
    ArtLibrary art(dir_);
    auto meadow = art.Resolve("themes/meadow/road/vertical");
    auto winter = art.Resolve("themes/winter/road/vertical");
    auto snow = art.Resolve("themes/winter/grass1");
    auto ui = art.Resolve("ui/button");
    // Checked together before the pointers are used below; an ASSERT leaves the test here if one
    // of the four did not resolve.
    ASSERT_TRUE(meadow && winter && snow && ui);
    EXPECT_NE(meadow->svg.find("fill=\"#00ff00\""), std::string::npos);
    EXPECT_NE(winter->svg.find("fill=\"#a0c0ff\""), std::string::npos);  // its own, by name
    EXPECT_NE(snow->svg.find("fill=\"#fff\""), std::string::npos);       // inherited
    EXPECT_NE(ui->svg.find("fill=\"#123456\""), std::string::npos);
    // A leftover "{{" would mean that a placeholder reached the rasteriser unfilled.
    EXPECT_EQ(meadow->svg.find("{{"), std::string::npos);
    EXPECT_EQ(winter->palette, "winter");
}

TEST_F(ArtFolder, BrokenPalettesAndPlaceholdersAreErrorsThatNameTheColour) {
    // The smallest circle, a palette that inherits itself; following the chain without a check
    // would never end.
    Write(dir_ / "palettes/loop.palette", "inherit = loop\n");
    Write(dir_ / "palettes/bad.palette", "fill = not-a-colour\n");
    // Has neither a fill nor an inherit line, so the lookup of {{fill}} runs out of palettes. This
    // differs from bad.palette above, where fill is found but its value cannot be read.
    Write(dir_ / "palettes/gap.palette", "other = #000\n");
    // The placeholder opens and never closes. It is asked for through meadow, whose palette is
    // sound, so that the error can only come from the drawing.
    Write(dir_ / "drawings/open.svg", "<svg viewBox=\"0 0 1 1\"><rect fill=\"{{fill\"/></svg>");
    ArtLibrary art(dir_);
    std::string error;
    EXPECT_FALSE(art.Resolve("themes/loop/grass1", &error));
    EXPECT_NE(error.find("circle"), std::string::npos) << error;
    EXPECT_FALSE(art.Resolve("themes/bad/grass1", &error));
    EXPECT_NE(error.find("'fill'"), std::string::npos) << error;
    EXPECT_FALSE(art.Resolve("themes/gap/grass1", &error));
    EXPECT_NE(error.find("no colour 'fill'"), std::string::npos) << error;
    EXPECT_FALSE(art.Resolve("themes/meadow/open", &error));
    EXPECT_NE(error.find("not closed"), std::string::npos) << error;
}

TEST_F(ArtFolder, AnAliasIsDrawnAndColouredAsTheKeyItNames) {
    Write(dir_ / "ui/own.svg", kSquare);
    // The lines cover a direct alias, a chain of two, a target with its own theme, an alias for a
    // key that already has a drawing, a circle of two and a target that does not exist.
    Write(dir_ / "aliases",
          "// game keys to drawings\n"
          "ui/coin_bank = ui/button   // a comment after the line\n"
          "ui/bank = ui/coin_bank\n"
          "ui/preview_winter = themes/winter/grass1\n"
          "ui/own = ui/button\n"
          "ui/loop_a = ui/loop_b\n"
          "ui/loop_b = ui/loop_a\n"
          "ui/gone = ui/nothing\n");
    ArtLibrary art(dir_);
    struct Case {
        std::string key, drawnAs;
        fs::path file;
    };
    const std::vector<Case> cases = {
        {"ui/coin_bank", "ui/button", dir_ / "ui/button.svg"},
        {"ui/bank", "ui/button", dir_ / "ui/button.svg"},  // aliases follow aliases
        {"ui/preview_winter", "themes/winter/grass1", dir_ / "themes/winter/grass1.svg"},
        {"ui/own", "ui/own", dir_ / "ui/own.svg"},  // a key's own drawing wins
    };
    for (const Case& c : cases) {
        std::string error;
        // An empty result becomes "?", which matches none of the expected keys, so a missing
        // answer shows as an ordinary mismatch.
        EXPECT_EQ(art.DrawnAs(c.key).value_or("?"), c.drawnAs) << c.key;
        auto file = art.DrawingFile(c.key, &error);
        ASSERT_TRUE(file) << c.key << ": " << error;
        EXPECT_EQ(*file, c.file) << c.key;
    }
    auto winter = art.Resolve("ui/preview_winter");
    ASSERT_TRUE(winter);
    EXPECT_EQ(winter->palette, "winter");  // the named key's theme, not the common palette
    std::string error;
    EXPECT_FALSE(art.Resolve("ui/loop_a", &error));
    EXPECT_NE(error.find("circle"), std::string::npos) << error;
    EXPECT_FALSE(art.Resolve("ui/gone", &error));
    // The message gives both the key that was asked for and its target; the target alone would not
    // lead back to the alias line at fault.
    EXPECT_NE(error.find("'ui/gone' is an alias of 'ui/nothing'"), std::string::npos) << error;
}

TEST_F(ArtFolder, ABadAliasLineIsNamedWhenAKeyGoesMissing) {
    Write(dir_ / "aliases", "ui/fine = ui/button\nui/broken ui/button\nui/up = ../etc/passwd\n");
    ArtLibrary art(dir_);
    EXPECT_TRUE(art.Resolve("ui/fine"));  // the good lines still count
    std::string error;
    EXPECT_FALSE(art.Resolve("ui/broken", &error));
    // The key has no drawing and its alias line was not understood, so the error must point to
    // that line; otherwise a typing slip would look like a missing picture.
    EXPECT_NE(error.find("aliases line 2"), std::string::npos) << error;
    EXPECT_FALSE(art.Resolve("ui/up", &error));
    // A rejected target leaves no entry behind, so code that walks Aliases() does not meet it.
    EXPECT_EQ(art.Aliases().count("ui/up"), 0u);
}

TEST(ArtSlice, BordersAreFractionsOfTheViewBoxAndBordersWithNoMiddleAreRefused) {
    const ArtSlice s =
        ArtLibrary::SliceOf(R"(<svg viewBox="0 0 200 100" data-slice="50 10 25 20">)");
    // The borders are read as left, top, right, bottom, and each is divided by the side it runs
    // along: 50 / 200 = 0.25, 10 / 100 = 0.1, 25 / 200 = 0.125 and 20 / 100 = 0.2.
    EXPECT_EQ(s, (ArtSlice{0.25f, 0.1f, 0.125f, 0.2f}));
    // Left and right take 50 + 50 of a width of 100, which leaves nothing to stretch between them.
    // The cases after it are a negative border, two numbers in place of four, and no attribute at
    // all; each gives a slice with no borders.
    EXPECT_FALSE(
        ArtLibrary::SliceOf(R"(<svg viewBox="0 0 100 100" data-slice="50 0 50 0">)").any());
    EXPECT_FALSE(ArtLibrary::SliceOf(R"(<svg viewBox="0 0 100 100" data-slice="-1 0 5 5">)").any());
    EXPECT_FALSE(ArtLibrary::SliceOf(R"(<svg viewBox="0 0 100 100" data-slice="10 10">)").any());
    EXPECT_FALSE(ArtLibrary::SliceOf(R"(<svg viewBox="0 0 100 100">)").any());
}

TEST(ArtBleed, TheFrameInsideTheViewBoxGivesTheOverhangOnEachSide) {
    const std::string tree =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="125" viewBox="0 -25 100 125" data-frame="0 0 100 100">)";
    // The view box starts 25 above the frame, and 25 / 100 of the frame's height gives 0.25 at the
    // top. The other edges coincide, so they are 0.
    EXPECT_EQ(ArtLibrary::BleedOf(tree), (ArtBleed{0, 0.25f, 0, 0}));
    // Commas separate numbers as well as spaces do. The box runs from -40 to -40 + 180 = 140 on
    // both axes, which is 40 beyond the frame on each side.
    const std::string glow = R"(<svg viewBox="-40,-40,180,180" data-frame="0 0 100 100">)";
    EXPECT_EQ(ArtLibrary::BleedOf(glow), (ArtBleed{0.4f, 0.4f, 0.4f, 0.4f}));
    // A band below the square's middle, down past its bottom edge and out at both sides.
    const std::string band = R"(<svg viewBox="-8 78 116 52" data-frame="0 0 100 100">)";
    // The box spans -8 to 108 across and 78 to 130 down. The sides overhang by 8 / 100 and the
    // bottom by 30 / 100, while the top begins 78 inside the frame and so comes out negative: a
    // bleed may also pull an edge inwards.
    const ArtBleed b = ArtLibrary::BleedOf(band);
    EXPECT_NEAR(b.left, 0.08f, 1e-5);
    EXPECT_NEAR(b.top, -0.78f, 1e-5);
    EXPECT_NEAR(b.right, 0.08f, 1e-5);
    EXPECT_NEAR(b.bottom, 0.30f, 1e-5);
    EXPECT_EQ(ArtLibrary::BleedOf(R"(<svg viewBox="0 0 100 100">)"), ArtBleed{});
    // The overhang is a fraction of the frame, so a frame with no width has nothing to divide by
    // and counts as no bleed.
    EXPECT_EQ(ArtLibrary::BleedOf(R"(<svg viewBox="0 0 100 100" data-frame="0 0 0 100">)"),
              ArtBleed{});
}

// ---- The shipped art ----

const fs::path kArt = fs::path(TG_CONTENT_DIR) / "art";

// Builds the piece names that a theme must be able to draw, relative to the theme's folder; the
// caller puts "themes/<theme>/" in front. A piece added to the board is checked in the shipped
// themes only once it is listed here.
std::vector<std::string> BoardPieces() {
    std::vector<std::string> pieces = {"grass1",
                                       "grass2",
                                       "grass3",
                                       "grass_edge_Bottom",
                                       "grass_edge_Left",
                                       "grass_edge_Right",
                                       "grass_edge_Top",
                                       "start_sign",
                                       "end_sign_empty",
                                       "end_sign_full",
                                       "house_red",
                                       "house_green",
                                       "key",
                                       "key_shadow",
                                       "water",
                                       "tree",
                                       "hint_x",
                                       "burst_water",
                                       "burst_grass",
                                       "tree1",
                                       "tree2",
                                       "dirt",
                                       "grass1_trim",
                                       "grass2_trim",
                                       "grass3_trim",
                                       "smoke",
                                       "leaves"};
    for (const char* d : {"pebble", "tuft", "flower", "twig", "lily", "ripple", "reed"})
        pieces.push_back(std::string("debris/") + d);
    for (const char* kind : {"start", "end", "open", "water", "green", "red", "key", "blank",
                             "secret1", "secret2", "secret3", "secret4"})
        pieces.push_back(std::string("square_") + kind);
    const std::vector<std::string> tiles = {"vertical",       "vertical_alt", "horizontal",
                                            "horizontal_alt", "top_left",     "top_right",
                                            "bottom_left",    "bottom_right", "top_middle",
                                            "bottom_middle",  "left_middle",  "right_middle"};
    for (const auto& t : tiles) {
        pieces.push_back("road/" + t);
        // Bridges have no "_alt" variants, so the 12 tiles give 12 road pieces but only 10 bridge
        // pieces.
        if (t.find("_alt") == std::string::npos) pieces.push_back("bridge/" + t);
    }
    for (const char* s : {"start_middle", "start_top", "start_bottom", "start_left", "start_right"})
        pieces.push_back(std::string("road/") + s);
    return pieces;
}

TEST(ShippedArt, EveryBoardPieceOfEveryThemeResolvesWithAllItsColours) {
    ArtLibrary art(kArt);
    const auto themes = art.Themes();
    // Guards the loops below, which would pass without checking anything if no theme were found.
    ASSERT_GE(themes.size(), 6u);
    EXPECT_NE(std::find(themes.begin(), themes.end(), "meadow"), themes.end());
    for (const auto& theme : themes) {
        for (const auto& piece : BoardPieces()) {
            std::string key = "themes/" + theme + "/" + piece, error;
            auto drawing = art.Resolve(key, &error);
            ASSERT_TRUE(drawing) << key << ": " << error;
            // Resolve can be trusted to report a missing colour, but this also catches a
            // placeholder that was left in the text without an error.
            EXPECT_EQ(drawing->svg.find("{{"), std::string::npos) << key;
        }
    }
    // Effects belong to no theme, so they are resolved once, outside the theme loop.
    for (const char* effect :
         {"start_glow", "end_glow", "key_shine", "key_dust", "secret", "secret_sparkle"}) {
        std::string error;
        EXPECT_TRUE(art.Resolve(std::string("effects/") + effect, &error))
            << effect << ": " << error;
    }
}

// Counts each pixel whose alpha is above zero, so soft edges and faint glows count as well as
// solid areas. The index starts at 3 and steps by 4 to land on the alpha bytes of the RGBA data.
int OpaquePixels(const Image& image) {
    int n = 0;
    for (size_t i = 3; i < image.rgba().size(); i += 4) n += image.rgba()[i] > 0;
    return n;
}

TEST(ShippedArt, AKeyRasterisesToItsPaletteColours) {
    ArtLibrary art(kArt);
    auto drawing = art.Resolve("themes/meadow/key");
    ASSERT_TRUE(drawing);
    std::string error;
    SurfacePtr surface = RasterSvg(drawing->svg, 64, 64, &error);
    ASSERT_TRUE(surface) << error;
    Image image = SurfaceToImage(surface.get());
    ASSERT_EQ(image.width(), 64);
    ASSERT_EQ(image.height(), 64);
    const int opaque = OpaquePixels(image);
    // One tenth of the 4096 pixels, 409, is a loose floor: it catches an almost empty raster
    // without tying the test to the exact outline.
    EXPECT_GT(opaque, 64 * 64 / 10);  // the key covers a good part of its square
    EXPECT_LT(opaque, 64 * 64);       // and leaves the corners clear
    bool gold = false;                // meadow's key_gold is #ffc928
    for (size_t i = 0; i + 3 < image.rgba().size(); i += 4) {
        const auto* p = &image.rgba()[i];
        // The palette's gold is 255, 201, 40 and falls inside these ranges. Full alpha is required
        // so that blended edge pixels do not count, and one matching pixel is enough.
        gold = gold || (p[3] == 255 && p[0] > 240 && p[1] > 180 && p[1] < 220 && p[2] < 80);
    }
    EXPECT_TRUE(gold);
}

TEST(ShippedArt, ThemesColourTheSameDrawingDifferently) {
    ArtLibrary art(kArt);
    // Gives the average red, green and blue of a drawing on a 0 to 255 scale. Dividing by 32 * 32
    // relies on the drawing being square, since RasterSvg keeps proportions and would return more
    // pixels for a wide one.
    auto mean = [&](const std::string& key) {
        auto drawing = art.Resolve(key);
        EXPECT_TRUE(drawing) << key;
        if (!drawing) return std::array<double, 3>{};
        Image image = SurfaceToImage(RasterSvg(drawing->svg, 32, 32).get());
        std::array<double, 3> sum{};
        for (size_t i = 0; i + 3 < image.rgba().size(); i += 4)
            for (int c = 0; c < 3; ++c) sum[c] += image.rgba()[i + c];
        for (double& s : sum) s /= 32.0 * 32.0;
        return sum;
    };
    std::vector<std::array<double, 3>> grass;
    for (const auto& theme : art.Themes()) grass.push_back(mean("themes/" + theme + "/grass1"));
    for (size_t a = 0; a < grass.size(); ++a) {
        // Starting at a + 1 compares each pair of themes once and never a theme with itself.
        for (size_t b = a + 1; b < grass.size(); ++b) {
            double d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(grass[a][c] - grass[b][c]);
            // The distance is the sum of the three channel differences: 20, 15 and 10 make 45 and
            // pass, while a total of exactly 40 fails. The indices match Themes() because grass
            // was filled in that order.
            EXPECT_GT(d, 40) << art.Themes()[a] << " and " << art.Themes()[b] << " look alike";
        }
    }
}

// Every key the game's sources name as a whole string literal ("ui/...", "effects/...",
// "flowers/...", "generator/..."), not counting literals that only start a key built at run
// time.
std::vector<std::string> KeysNamedByTheGame() {
    std::vector<std::string> keys;
    // The lookahead drops a literal followed by a plus sign, because the rest of such a key is
    // added at run time. The raw string needs its own delimiter, re, since the pattern itself
    // contains a bracket followed by a quote, which would end a plain one.
    const std::regex literal(
        R"re("((?:ui|effects|flowers|generator)/[A-Za-z0-9_/\-]+)"(?!\s*\+))re");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TG_SOURCE_DIR) / "game")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Group 1 is the key without its quotes. A key ending in a slash or an underscore is taken
        // for the start of a longer one and skipped, whatever follows it in the source.
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            if (it->str(1).back() != '/' && it->str(1).back() != '_') keys.push_back(it->str(1));
    }
    // Sorting has to come first because unique removes only neighbouring repeats.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

TEST(ShippedArt, EveryInterfacePictureAndAliasDrawsWithAllItsColours) {
    ArtLibrary art(kArt);
    std::vector<std::string> keys;
    // Turns each file back into its key: the path relative to the art folder, without extension
    // and with forward slashes on every platform, so ui/button.svg becomes ui/button.
    for (const auto& entry : fs::recursive_directory_iterator(kArt / "ui"))
        if (entry.path().extension() == ".svg")
            keys.push_back(fs::relative(entry.path(), kArt).replace_extension().generic_string());
    // Checked before the aliases are added, so the count covers drawings alone and a wrong folder
    // cannot pass on the strength of the alias list.
    ASSERT_GT(keys.size(), 100u);
    for (const auto& [alias, target] : art.Aliases()) keys.push_back(alias);
    // The palette is part of the entry because the same file in other colours is another picture
    // and has to be rasterised again.
    std::set<std::pair<fs::path, std::string>> rasterised;  // many aliases share a drawing
    for (const auto& key : keys) {
        std::string error;
        auto drawing = art.Resolve(key, &error);
        ASSERT_TRUE(drawing) << key << ": " << error;
        EXPECT_EQ(drawing->svg.find("{{"), std::string::npos) << key;
        // This key and its aliases are excused from having visible pixels, but only after they
        // have passed the checks on resolving and colours.
        if (key == "ui/blank" || art.DrawnAs(key) == "ui/blank") continue;
        if (!rasterised.emplace(drawing->file, drawing->palette).second) continue;
        SurfacePtr raster = RasterSvg(drawing->svg, 48, 48, &error);
        ASSERT_TRUE(raster) << key << ": " << error;
        const Image image = SurfaceToImage(raster.get());
        EXPECT_GT(OpaquePixels(image), 0) << key << " rasterises to nothing";
    }
}

TEST(ShippedArt, EveryKeyTheGameNamesHasADrawing) {
    ArtLibrary art(kArt);
    const auto keys = KeysNamedByTheGame();
    for (const auto& key : keys) {
        std::string error;
        // An EXPECT rather than an ASSERT, so one run lists every key without a drawing instead of
        // stopping at the first.
        EXPECT_TRUE(art.Resolve(key, &error)) << key << ": " << error;
    }
}

// The root tag's attributes as a pattern search reads them: the reference the scan must equal.
std::optional<std::string> PatternAttribute(const std::string& svg, const std::string& name) {
    // Cuts out the root tag, from "<svg" up to the first '>', or to the end of the text if there
    // is none, so attributes of inner elements cannot match.
    size_t root = svg.find("<svg");
    if (root == std::string::npos) return std::nullopt;
    size_t end = svg.find('>', root);
    std::string tag = svg.substr(root, end == std::string::npos ? std::string::npos : end - root);
    std::smatch m;
    // The whitespace required before the name keeps "width" from matching inside "stroke-width".
    // The name goes into the pattern unescaped, so callers must pass names without special pattern
    // characters; a hyphen is fine here.
    if (!std::regex_search(tag, m, std::regex("\\s" + name + "\\s*=\\s*\"([^\"]*)\"")))
        return std::nullopt;
    return m[1].str();
}

TEST(SvgRootAttribute, ReadsTheRootTagOnlyAndOnlyWholeQuotedNames) {
    struct Case {
        const char* svg;
        const char* name;
        // An empty optional means that the attribute cannot be read, be it absent, badly quoted or
        // outside the root tag.
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {R"(<svg width="10" height="20">)", "height", "20"},
        {"<svg\twidth = \"3\"\n>", "width", "3"},
        {R"(<svg stroke-width="2" width="5">)", "width", "5"},  // "-width" is another name
        {R"(<svg viewBox="0 0 4 4"><rect width="9"/></svg>)", "width", std::nullopt},
        {R"(<svg width=10 width="11">)", "width", "11"},  // unquoted values are passed over
        {R"(<svg width="">)", "width", ""},
        {R"(<svg width="12)", "width", std::nullopt},  // no closing quote
        {R"(<svg data-slice="1 2 3 4" data-frame="0 0 1 1">)", "data-frame", "0 0 1 1"},
        {R"(<rect width="1"/>)", "width", std::nullopt},  // no root element
        {R"(<svg width="1">)", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SvgRootAttribute(c.svg, c.name), c.value) << c.svg << " / " << c.name;
        // The pattern is no reference for an empty name, so such a case is compared only with the
        // value in its own row.
        if (*c.name) {
            EXPECT_EQ(SvgRootAttribute(c.svg, c.name), PatternAttribute(c.svg, c.name));
        }
    }
}

// Runs the scan against the pattern on real drawings, which vary in spacing, attribute order and
// line breaks more than the hand-written cases do.
TEST(SvgRootAttribute, EveryShippedDrawingReadsAsThePatternReadsIt) {
    int drawings = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kArt)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path());
        const std::string svg{std::istreambuf_iterator<char>(in), {}};
        for (const char* name : {"width", "height", "viewBox", "data-slice", "data-frame"})
            EXPECT_EQ(SvgRootAttribute(svg, name), PatternAttribute(svg, name))
                << entry.path() << " / " << name;
        ++drawings;
    }
    // Without a floor on the count, a wrong or empty art folder would let the comparison pass with
    // nothing compared.
    EXPECT_GT(drawings, 20);
}

TEST(SvgRaster, KeepsTheDrawingsProportionsAndRefusesWhatIsNotSvg) {
    const std::string wide =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
        R"(<rect width="200" height="100" fill="#ff0000"/></svg>)";
    // The size asked for is a box to cover, not to fit into: the scale is the larger of 50 / 200
    // and 50 / 100, so 200 x 100 becomes 100 x 50 and the width exceeds the request.
    SurfacePtr s = RasterSvg(wide, 50, 50);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 100);  // covers 50 x 50, at 2:1
    EXPECT_EQ(s->h, 50);
    std::string error;
    EXPECT_FALSE(RasterSvg("not a drawing", 10, 10, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SvgRaster, SurfaceAndImageRowsAreFlippedBetweenTopDownAndBottomUp) {
    Image image(2, 2);
    // The coloured pixels sit in opposite corners and differ in colour, so a missing flip puts the
    // wrong one in the first row.
    image.SetPixel(0, 0, {255, 0, 0, 255});  // bottom left
    image.SetPixel(1, 1, {0, 0, 255, 255});  // top right
    SurfacePtr s = ImageToSurface(image);
    ASSERT_TRUE(s);
    const auto* top = static_cast<const uint8_t*>(s->pixels);
    // Skips one pixel of 4 bytes and then red and green, which lands on the blue byte of the
    // second pixel in the first row.
    EXPECT_EQ(top[4 + 2], 255);  // SDL's first row is the top: blue at its right
    // Converting back flips the rows a second time, so the result must equal the starting image in
    // every pixel.
    EXPECT_EQ(SurfaceToImage(s.get()), image);
}

}  // namespace
}  // namespace engine::sdl
