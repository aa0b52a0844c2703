// The rich-text label: text, font, size, alignment and the markup that styles parts of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// What a label does when its text does not fit its box at its own size.
enum class TextFit {
    // Break lines at the box's width; when there are still too many lines, shrink (down to the
    // floor). Paragraphs, captions, anything that may take several lines.
    WrapThenShrink,
    // Keep each line whole and shrink it to the box's width; only at the floor break lines.
    // Button labels, titles, prices and counters that read best on one line.
    ShrinkThenWrap,
};

// A stretch of text with one style, as the window layer draws it.
struct TextRun {
    std::string text;
    Color color;
    int fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// With `richText` these tags style the text and are not shown: <b>, <i>, <size=N>,
// <color=#RRGGBB>, <color=#RRGGBBAA>, <color=NAME> (black, white, red, green, blue, yellow,
// cyan, magenta, grey, gray, orange), <material=...> (no visible effect) and their closing
// tags. Anything else between angle brackets, or a tag with a value that is not understood,
// is shown as it is written.
class Text : public Graphic {
public:
    std::string text;
    std::string font = "Default";  // a font name the window layer resolves
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    // Fitting the box: how, and the smallest share of its sizes the text may shrink to.
    TextFit fit = TextFit::WrapThenShrink;
    float minFontScale = 0.6f;

    // The text as it reads on screen: without markup when `richText`, else `text` itself.
    std::string RichTextPlain() const;
    // The styled pieces, in order; their texts joined give RichTextPlain(). A colour tag sets
    // the colour of its piece, which keeps the label's alpha so that fades reach all of it.
    std::vector<TextRun> Runs() const;

    static std::string StripRichText(std::string_view markup);
};

}  // namespace engine
