// Laying a label's styled runs out in its rectangle: a font for every character, line breaks
// where the language allows them, the size that fits the box, and alignment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace engine::sdl {

// A stretch of one run in one font, placed on screen: (x, y) is its top-left corner relative
// to the box's top-left corner, in pixels, y downwards. `script` is the ISO 15924 code of its
// writing ("Thai", "Latn", ...), which shaping needs.
struct PlacedText {
    std::string text;
    int run = 0;
    int font = 0;
    std::string script;
    float x = 0, y = 0, width = 0;
};

struct RunMetrics {
    float ascent = 0, descent = 0, lineSkip = 0;  // pixels; descent is positive
};

struct TextBox {
    float width = 0, height = 0;  // pixels; a width of 0 means no box: no wrapping, no fitting
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    TextFit fit = TextFit::WrapThenShrink;
    float minFontScale = 1;  // the floor: 1 never shrinks
    float basePixels = 0;    // the label's font size in pixels; fitting tries whole pixel sizes
    std::string locale = "en";  // the language line breaking follows
};

// How the window layer measures text. Fonts are ids the window layer gives out.
struct TextMeasure {
    // The font that draws `cp` in `run`, or -1 when no installed font has it.
    std::function<int(char32_t cp, int run)> fontFor;
    // Whether `font` has `cp`: marks and spaces stay in the font of the character before them,
    // so that a mark is shaped with its base.
    std::function<bool(int font, char32_t cp)> has;
    // The font a character no font has is drawn in (it shows as the font's missing-glyph box).
    std::function<int(int run)> primary;
    // Widths and line metrics at `scale` times the runs' sizes.
    std::function<float(const std::string& text, int run, int font, float scale)> width;
    std::function<RunMetrics(int run, int font, float scale)> metrics;
};

struct TextLayoutResult {
    std::vector<PlacedText> placed;
    float scale = 1;                 // the share of its sizes the text was laid out at
    float width = 0, height = 0;     // the laid-out text's widest line and its lines' height
    int lines = 0;
    std::u32string missing;          // characters no font has, each once
    bool overflows = false;          // the text is wider or taller than its box
};

// Lines break only where the language's rules allow (ICU's line breaking: between Thai words,
// never before "。", not inside a word), and a newline always breaks. The fit decides what a
// label does when its text is too big: wrap at its full size and shrink when the lines are
// still too many, or shrink on one line and wrap only at the floor. A word that is wider than
// the box even at the floor breaks between characters. Lines that still do not fit show
// (overflow) and are reported.
TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextBox& box,
                            const TextMeasure& measure);

// The ISO 15924 code of the first character of `text` that has a script of its own ("Thai",
// "Latn", ...); "Zyyy" when it holds only digits, punctuation and spaces.
std::string ScriptOf(const std::string& text);

// The locale line breaking follows for a game language name ("Thai", "Japan", ...).
std::string LocaleOfGameLanguage(const std::string& gameLanguage);

}  // namespace engine::sdl
