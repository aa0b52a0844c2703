// Tests of the font service through fontconfig: the face chosen for a family, a language and a
// pattern, and the same choice as the fonts labels are drawn with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/FontconfigFonts.h"
#include "engine/services/Fonts.h"

namespace engine::sdl {
namespace {

class FontconfigService : public ::testing::Test {
protected:
    void SetUp() override {
        installed = Fonts::Current();
        Fonts::Use(&fonts);
    }
    void TearDown() override { Fonts::Use(installed); }
    FontconfigFonts fonts;
    FontService* installed = nullptr;
};

TEST_F(FontconfigService, AnInstalledFamilyIsNamedByItsFaceAndAMissingOneIsNot) {
    auto dejavu = Fonts::ForFamily("DejaVu Sans");
    ASSERT_TRUE(dejavu) << "install fonts-dejavu-core (scripts/setup)";
    EXPECT_TRUE(dejavu->Names("DejaVu Sans"));
    EXPECT_TRUE(std::filesystem::exists(dejavu->file)) << dejavu->file;
    // fontconfig answers with its best face all the same; that face does not name the family.
    auto missing = Fonts::ForFamily("Tollgrove No Such Family");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->Names("Tollgrove No Such Family"));
}

TEST_F(FontconfigService, AFamilyNameIsOnlyAFamilyEvenWithPatternCharacters) {
    // Unescaped, ":weight=bold" would ask for the bold face of DejaVu Sans.
    auto bold = fonts.Match("DejaVu Sans:weight=bold");
    auto named = Fonts::ForFamily("DejaVu Sans:weight=bold");
    ASSERT_TRUE(bold && named);
    EXPECT_TRUE(bold->Names("DejaVu Sans"));
    EXPECT_NE(named->file, bold->file);
    EXPECT_FALSE(named->Names("DejaVu Sans:weight=bold"));
}

TEST_F(FontconfigService, EachScriptLanguageGetsAFaceOfItsScript) {
    const struct {
        const char* language;
        const char* family;
    } cases[] = {{"th", "Noto Sans Thai"},
                 {"ja", "Noto Sans CJK JP"},
                 {"zh-cn", "Noto Sans CJK SC"},
                 {"ko", "Noto Sans CJK KR"}};
    for (const auto& c : cases) {
        auto face = Fonts::ForLanguage(c.language);
        ASSERT_TRUE(face) << c.language;
        EXPECT_TRUE(face->Names(c.family)) << c.language << ": " << face->file;
    }
}

TEST_F(FontconfigService, LabelsAreDrawnWithTheFaceTheServiceChooses) {
    FontLibrary library;
    ASSERT_TRUE(library.ready());
    for (const char* pattern : {"sans-serif:lang=ja", "DejaVu Sans", "Noto Sans Thai:weight=bold",
                                "sans-serif:lang=ko:weight=bold"}) {
        auto drawn = library.Match(pattern);
        auto chosen = fonts.Match(pattern);
        ASSERT_TRUE(drawn && chosen) << pattern;
        EXPECT_EQ(drawn->path, chosen->file) << pattern;
        EXPECT_EQ(drawn->index, chosen->index) << pattern;
    }
}

TEST(Fonts, WithNoServiceThereIsNoFont) {
    FontService* installed = Fonts::Current();
    Fonts::Use(nullptr);
    EXPECT_FALSE(Fonts::ForFamily("DejaVu Sans"));
    EXPECT_FALSE(Fonts::ForLanguage("ja"));
    Fonts::Use(installed);
}

}  // namespace
}  // namespace engine::sdl
