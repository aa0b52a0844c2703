// The level code: kind letters with run counts, and a weighted check character modulo 31.
#include "puzzle/LevelCode.h"

#include <array>
#include <cctype>

namespace puzzle {

namespace {

// One letter per kind the game plays on; the secrets are t, u, v, x ("treasures").
struct KindLetter {
    Kind kind;
    char letter;
};
// EncodeLevelCode and DecodeLevelCode both read this table, so the letters must stay distinct. A
// letter added here must also be in kBodyAlphabet, or CheckCharacter has no answer for a code that
// uses it.
constexpr std::array<KindLetter, 12> kLetters = {{
    {Kind::Start, 's'},
    {Kind::End, 'e'},
    {Kind::Open, 'o'},
    {Kind::Water, 'w'},
    {Kind::Green, 'g'},
    {Kind::Red, 'r'},
    {Kind::Key, 'k'},
    {Kind::Blank, 'b'},
    {Kind::Secret1, 't'},
    {Kind::Secret2, 'u'},
    {Kind::Secret3, 'v'},
    {Kind::Secret4, 'x'},
}};

// GameKind folds the designer kinds first, so Road gives 'o' and WaterRoad gives 'w', and neither
// needs a row in the table.
char LetterOf(Kind kind) {
    for (const KindLetter& k : kLetters)
        if (k.kind == GameKind(kind)) return k.letter;
    return 'o';
}

std::optional<Kind> KindOfLetter(char letter) {
    for (const KindLetter& k : kLetters)
        if (k.letter == letter) return k.kind;
    return std::nullopt;
}

// The check: every character of the code before its last dash, by its place in this alphabet (at
// most 31 symbols, so their values differ modulo 31), weighted by its position 1, 2, ... 30, 1,
// ...; the sum modulo 31 picks the check character. A prime modulus and weights that are never 0
// catch every single wrong character and every swap of two neighbours.
constexpr std::string_view kBodyAlphabet = "0123456789-sewogrkbtuvx";
constexpr std::string_view kCheckAlphabet = "0123456789abcdefghijklmnopqrstu";
constexpr int kModulus = 31;
static_assert(kBodyAlphabet.size() <= kModulus && kCheckAlphabet.size() == kModulus);

// For "1x2-se" the values 1, 22, 2, 10, 11, 12 times the weights 1 to 6 leave 1 modulo 31, so the
// check is '1' and the full code is "1x2-se-1". A character outside the alphabet gives nullopt.
std::optional<char> CheckCharacter(std::string_view body) {
    int sum = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        const size_t value = kBodyAlphabet.find(body[i]);
        if (value == std::string_view::npos) return std::nullopt;
        // The weight runs from 1 to 30 and starts again, so it is never a multiple of 31; a weight
        // of 31 would hide any change at its position.
        const int weight = static_cast<int>(i % (kModulus - 1)) + 1;
        sum = (sum + weight * static_cast<int>(value)) % kModulus;
    }
    return kCheckAlphabet[static_cast<size_t>(sum)];
}

// Three digits at most keep the number within 999, so it cannot overflow. The range is left to
// DecodeLevelCode, which means that 0 and 999 pass here.
bool ParseSide(std::string_view digits, int& side) {
    if (digits.empty() || digits.size() > 3) return false;
    side = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        side = side * 10 + (c - '0');
    }
    return true;
}

LevelCodeResult Refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

// The casts to unsigned char are needed because the cctype functions are undefined for negative
// values, which a plain char can hold for non-ASCII text.
std::string Normalised(std::string_view code) {
    std::string out;
    for (char c : code)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string EncodeLevelCode(const Grid& grid) {
    std::string squares;
    for (int i = 0; i < grid.Size();) {
        const char letter = LetterOf(grid.cells[static_cast<size_t>(i)]);
        int run = 1;
        // Runs compare letters, not kinds, so an Open square followed by a Road square is written
        // as one run, "o2".
        while (i + run < grid.Size() &&
               LetterOf(grid.cells[static_cast<size_t>(i + run)]) == letter)
            ++run;
        squares += letter;
        if (run > 1) squares += std::to_string(run);
        i += run;
    }
    const std::string body =
        std::to_string(grid.width) + "x" + std::to_string(grid.height) + "-" + squares;
    // The dereference relies on the body holding just digits, dashes, 'x' and letters of kLetters,
    // all of which are in kBodyAlphabet.
    return body + "-" + *CheckCharacter(body);
}

// A test of shape alone: neither the height, the square letters nor the check character is looked
// at, so DecodeLevelCode can still refuse a text accepted here.
bool LooksLikeLevelCode(std::string_view text) {
    const std::string code = Normalised(text);
    const size_t x = code.find('x'), dash = code.find('-');
    if (x == std::string::npos || dash == std::string::npos || x == 0 || dash < x) return false;
    for (size_t i = 0; i < x; ++i)
        if (!std::isdigit(static_cast<unsigned char>(code[i]))) return false;
    // A slash or a dot marks a path or a file name, so "10x10-level-2.txt" is turned down despite
    // its size and two dashes.
    return code.find('-', dash + 1) != std::string::npos && code.find('/') == std::string::npos &&
           code.find('.') == std::string::npos;
}

LevelCodeResult DecodeLevelCode(std::string_view text) {
    const std::string code = Normalised(text);
    const std::string shape = "a level code looks like 5x7-SQUARES-C (size, squares, check)";
    // The first 'x' is the one in the size. Secret4 also uses the letter 'x', but in a well-formed
    // code it comes after the first dash.
    const size_t x = code.find('x');
    const size_t firstDash = code.find('-');
    const size_t lastDash = code.rfind('-');
    if (x == std::string::npos || firstDash == std::string::npos || firstDash == lastDash ||
        x > firstDash)
        return Refuse("not a level code: " + shape);
    int width = 0, height = 0;
    if (!ParseSide(std::string_view(code).substr(0, x), width) ||
        !ParseSide(std::string_view(code).substr(x + 1, firstDash - x - 1), height))
        return Refuse("not a level code: the size before the first dash must be WxH, " + shape);
    const std::string squares = code.substr(firstDash + 1, lastDash - firstDash - 1);
    const std::string check = code.substr(lastDash + 1);
    if (check.size() != 1) return Refuse("not a level code: it must end in one check character");
    // Foreign characters are looked for before the check is computed, so that they get a message
    // of their own instead of the general one about mistyping.
    for (char c : code.substr(0, lastDash))
        if (kBodyAlphabet.find(c) == std::string_view::npos)
            return Refuse(std::string("the level code has '") + c +
                          "', a character no level code uses");
    const std::optional<char> expected = CheckCharacter(std::string_view(code).substr(0, lastDash));
    if (!expected || *expected != check[0])
        return Refuse(
            "the level code does not check out (a character is mistyped or missing): "
            "copy it again from where it was shared");
    // The size is judged after the check character, so a mistyped size is reported as a typing
    // mistake, and before the grid is made, so that at most 64 x 64 squares are allocated.
    if (width < 1 || height < 1 || width > kLevelCodeMaxSide || height > kLevelCodeMaxSide)
        return Refuse("the level code's board is " + std::to_string(width) + "x" +
                      std::to_string(height) + "; each side must be 1 to " +
                      std::to_string(kLevelCodeMaxSide));

    Grid grid = Grid::Filled(width, height, Kind::Open);
    int filled = 0;
    // Each pass reads one letter and its count and fills the next squares in index order, the
    // order EncodeLevelCode wrote them in. A digit or dash where a letter is due is refused.
    for (size_t i = 0; i < squares.size();) {
        const std::optional<Kind> kind = KindOfLetter(squares[i]);
        if (!kind)
            return Refuse(std::string("the level code has '") + squares[i] +
                          "' where a square's letter should be");
        size_t j = i + 1;
        long run = 0;
        // Reading stops once the run exceeds the board, which keeps a long string of digits from
        // overflowing. On a board of 2 squares "o99" stops at 9, and the test below refuses it.
        while (j < squares.size() && std::isdigit(static_cast<unsigned char>(squares[j])) &&
               run <= grid.Size())
            run = run * 10 + (squares[j++] - '0');
        // No digit was read, so the letter stands for one square. A written count of 0 stays 0 and
        // is refused.
        if (j == i + 1) run = 1;
        // This bound must hold before the fill loop, which writes to cells without a check of its
        // own.
        if (run < 1 || filled + run > grid.Size())
            return Refuse("the level code has more squares than its " + std::to_string(width) +
                          "x" + std::to_string(height) + " board");
        for (long k = 0; k < run; ++k) grid.cells[static_cast<size_t>(filled++)] = *kind;
        i = j;
    }
    // Too many squares were refused in the loop, so a difference here means that the runs end
    // early and the rest of the board is still the Open filling.
    if (filled != grid.Size())
        return Refuse("the level code gives " + std::to_string(filled) + " squares; a " +
                      std::to_string(width) + "x" + std::to_string(height) + " board has " +
                      std::to_string(grid.Size()));
    if (grid.Count(Kind::Start) != 1 || grid.Count(Kind::End) != 1)
        return Refuse("the level code's board needs exactly one start and one end square");
    return {std::move(grid), ""};
}

}  // namespace puzzle
