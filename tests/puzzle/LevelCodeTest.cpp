// The level code: boards of every kind survive the trip through a code, designer kinds come
// back as the game reads them, and damaged or wrong codes are refused with their reason.
#include <gtest/gtest.h>

#include "puzzle/LevelCode.h"
#include "tests/puzzle/TestBoards.h"

namespace puzzle {
namespace {

using fixtures::Board;

TEST(LevelCode, BoardsRoundTripThroughTheirCode) {
    const std::vector<std::vector<std::string>> boards = {
        {"SE"},
        {"S", "E"},
        {"S.K.E"},
        {"S.W.G", "R.B..", "1234K", "....E"},
        {"S" + std::string(13, '.'), std::string(13, '.') + "E"},
    };
    // The boards run from the two smallest, one lying and one standing, to one with a run of more
    // than nine open squares, whose length needs two digits in the code.
    for (const auto& rows : boards) {
        const Grid grid = Board(rows);
        const std::string code = EncodeLevelCode(grid);
        SCOPED_TRACE(code);
        EXPECT_TRUE(LooksLikeLevelCode(code));
        const LevelCodeResult back = DecodeLevelCode(code);
        ASSERT_TRUE(back.grid) << back.error;
        // The cells are a flat list that says nothing of the board's shape, so both sides are
        // compared as well.
        EXPECT_EQ(back.grid->width, grid.width);
        EXPECT_EQ(back.grid->height, grid.height);
        EXPECT_EQ(back.grid->cells, grid.cells);
    }
}

TEST(LevelCode, IsShortRunsOfKindLettersWithACheck) {
    const Grid grid = Board({"S.....KE"});
    const std::string code = EncodeLevelCode(grid);
    // The row reads as one start, five open squares, a key and the end: s, o5, k, e. A single
    // square carries no count. Cutting at the last dash leaves the check character out, so this
    // test does not fix its value.
    EXPECT_EQ(code.substr(0, code.rfind('-')), "8x1-so5ke") << code;
    // Puts blanks in front, a space between the size and its dash, and a line break at the end, as
    // a pasted code might have.
    EXPECT_EQ(DecodeLevelCode("  " + code.substr(0, 3) + " " + code.substr(3) + "\n").error, "")
        << "blanks are ignored";
    std::string upper = code;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(DecodeLevelCode(upper).grid) << "case does not matter";
}

TEST(LevelCode, DesignerKindsComeBackAsTheGameReadsThem) {
    // The two designer squares do not survive: '=' comes back as an open square and '~' as water.
    const LevelCodeResult back = DecodeLevelCode(EncodeLevelCode(Board({"S=~E"})));
    ASSERT_TRUE(back.grid) << back.error;
    EXPECT_EQ(back.grid->cells, Board({"S.WE"}).cells);
}

TEST(LevelCode, EverySingleMistypeAndNeighbourSwapIsRefused) {
    const std::string code = EncodeLevelCode(Board({"S.W.G", "R.B..", "1234K", "....E"}));
    const std::string typeable = "0123456789-xsewogrkbtuv";
    for (size_t i = 0; i < code.size(); ++i) {
        for (char c : typeable) {
            if (c == code[i]) continue;
            std::string typo = code;
            typo[i] = c;
            EXPECT_FALSE(DecodeLevelCode(typo).grid) << typo;
        }
        // Equal neighbours are skipped because swapping them gives back the same valid code.
        if (i + 1 < code.size() && code[i] != code[i + 1]) {
            std::string swapped = code;
            std::swap(swapped[i], swapped[i + 1]);
            EXPECT_FALSE(DecodeLevelCode(swapped).grid) << swapped;
        }
    }
}

// A code whose check is right for its text, so that the refusal is about what it says.
std::string Checked(const std::string& body) {
    // Finds the check character by asking the decoder, so the formula is not repeated here. A
    // candidate is taken as soon as the refusal is about something else, or there is none. This
    // works only while the decoder tests the check before it judges the squares and the size.
    for (char c : std::string("0123456789abcdefghijklmnopqrstu")) {
        const std::string code = body + "-" + c;
        const LevelCodeResult r = DecodeLevelCode(code);
        if (r.error.find("does not check out") == std::string::npos) return code;
    }
    return body + "-?";
}

TEST(LevelCode, RefusalsSayWhatIsWrong) {
    // Bodies wrapped in Checked get past the check, so a later rule has to refuse them. A stray
    // letter is reported even with a wrong check. In "3x1-s2e" the count gives two starts and an
    // end: three squares, the right number, but one start too many. The run of 99999999999 does
    // not fit a 32-bit int and must still be refused as too long.
    const struct {
        std::string code;
        std::string error;
    } cases[] = {
        {"", "not a level code"},
        {"levels/block1/level3.png", "not a level code"},
        {"5x7-o35", "not a level code"},
        {"ax7-o35-1", "the size before the first dash must be WxH"},
        {"5x7-o35-12", "one check character"},
        {"2x1-se-0", "does not check out"},
        {Checked("0x1-se"), "each side must be 1 to 64"},
        {Checked("65x1-se"), "each side must be 1 to 64"},
        {"2x1-sz-0", "has 'z', a character no level code uses"},
        {Checked("2x1-5se"), "has '5' where a square's letter should be"},
        {Checked("2x1-seo"), "more squares than its 2x1 board"},
        {Checked("2x1-s99999999999"), "more squares than its 2x1 board"},
        {Checked("3x1-se"), "gives 2 squares; a 3x1 board has 3"},
        {Checked("3x1-soo"), "exactly one start and one end"},
        {Checked("3x1-s2e"), "exactly one start and one end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const LevelCodeResult r = DecodeLevelCode(c.code);
        EXPECT_FALSE(r.grid);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST(LevelCode, FileNamesDoNotLookLikeCodes) {
    EXPECT_FALSE(LooksLikeLevelCode("map3_5x7_40_20260101_120000.png"));
    EXPECT_FALSE(LooksLikeLevelCode("/tmp/5x7-a-b"));
    EXPECT_FALSE(LooksLikeLevelCode("level"));
    // Only the outline counts here, a size, a dash, some text and a check; whether it decodes is
    // for DecodeLevelCode to say.
    EXPECT_TRUE(LooksLikeLevelCode("5x7-anything-c"));
}

}  // namespace
}  // namespace puzzle
