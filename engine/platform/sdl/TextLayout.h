// Line breaking and alignment of a label's styled runs inside its rectangle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace engine::sdl {

// A stretch of one run placed on screen: (x, y) is its top-left corner relative to the box's
// top-left corner, in pixels, y downwards.
struct PlacedText {
    std::string text;
    int run = 0;
    float x = 0, y = 0, width = 0;
};

struct RunMetrics {
    float ascent = 0, descent = 0, lineSkip = 0;  // pixels; descent is positive
};

struct TextBox {
    float width = 0, height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
};

// Words wrap at spaces; characters of scripts written without spaces (Chinese, Japanese, Thai)
// may break anywhere, and a word wider than the box breaks between characters. A newline
// always starts a new line. Lines that do not fit the box's height still show (overflow).
std::vector<PlacedText> LayoutText(const std::vector<TextRun>& runs, const TextBox& box,
                                   const std::function<float(const std::string&, int run)>& width,
                                   const std::function<RunMetrics(int run)>& metrics);

}  // namespace engine::sdl
