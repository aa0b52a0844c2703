// Text layout: tokens of words, spaces and breakable characters, greedy line filling, alignment.
#include "engine/platform/sdl/TextLayout.h"

#include <algorithm>

namespace engine::sdl {

namespace {

// Turns styled runs into positioned pieces of text. Tokenise cuts the runs into words, spaces and
// newlines, LayoutText fills lines with those tokens, and a second pass measures the finished
// lines and places their pieces. Each token and piece carries the index of its run, which the
// width and metrics callbacks need. Placement waits for the line filling, because vertical
// alignment depends on the total height.
enum class TokenKind { Word, Space, Newline };

struct Token {
    std::string text;
    int run = 0;
    TokenKind kind = TokenKind::Word;
};

// The high bits of a UTF-8 lead byte give the length: 0xE4 >> 4 is 14, so three bytes. A stray
// continuation byte counts as one, so the callers' loops still advance.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 6) return 2;
    if ((lead >> 4) == 14) return 3;
    if ((lead >> 3) == 30) return 4;
    return 1;
}

// The caller must ensure that n bytes exist from i. The mask drops the lead's length bits, and
// each further byte adds six bits: E4 B8 AD gives 0x4, 0x138, then 0x4E2D.
char32_t Decode(const std::string& s, size_t i, size_t n) {
    if (n == 1) return static_cast<unsigned char>(s[i]);
    char32_t cp = static_cast<unsigned char>(s[i]) & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// Scripts written without spaces between words: a line may break before any of these.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x0E00 && cp <= 0x0E7F) || (cp >= 0x3000 && cp <= 0x30FF) ||
           (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // A sequence cut off by the end of the string is shortened to the bytes that remain.
        size_t n = std::min(CodePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<Token> Tokenise(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const std::string& s = runs[r].text;
        std::string word;
        auto flush = [&] {
            if (!word.empty()) tokens.push_back({word, r, TokenKind::Word});
            word.clear();
        };
        for (size_t i = 0; i < s.size();) {
            size_t n = std::min(CodePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
            char32_t cp = Decode(s, i, n);
            if (cp == '\n') {
                flush();
                tokens.push_back({"", r, TokenKind::Newline});
            } else if (cp == ' ' || cp == '\t') {
                flush();
                tokens.push_back({" ", r, TokenKind::Space});
            } else if (BreaksAnywhere(cp)) {
                flush();
                tokens.push_back({s.substr(i, n), r, TokenKind::Word});
            } else if (cp != '\r') {
                // A carriage return is dropped, so CR LF gives one line break.
                word.append(s, i, n);
            }
            i += n;
        }
        flush();
    }
    return tokens;
}

struct Line {
    std::vector<PlacedText> pieces;
    float width = 0;
    int emptyRun = 0;  // whose metrics an empty line takes
};

}  // namespace

std::vector<PlacedText> LayoutText(const std::vector<TextRun>& runs, const TextBox& box,
                                   const std::function<float(const std::string&, int)>& width,
                                   const std::function<RunMetrics(int)>& metrics) {
    std::vector<Line> lines(1);
    const bool wraps = box.width > 0;

    auto append = [&](const std::string& text, int run, float w) {
        Line& line = lines.back();
        if (!line.pieces.empty() && line.pieces.back().run == run) {
            line.pieces.back().text += text;
        } else {
            line.pieces.push_back({text, run, 0, 0, 0});
        }
        line.width += w;
    };
    // Goes back through pieces that held nothing but spaces. line.width keeps its old value, as
    // lineWidth measures a finished line afresh.
    auto trimTrailingSpaces = [&](Line& line) {
        while (!line.pieces.empty()) {
            std::string& t = line.pieces.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            line.pieces.pop_back();
        }
    };
    auto newLine = [&](int run) {
        trimTrailingSpaces(lines.back());
        lines.push_back({});
        lines.back().emptyRun = run;
    };
    auto lineWidth = [&](const Line& line) {
        float w = 0;
        for (const auto& p : line.pieces) w += width(p.text, p.run);
        return w;
    };

    for (const Token& token : Tokenise(runs)) {
        if (token.kind == TokenKind::Newline) {
            newLine(token.run);
            continue;
        }
        if (token.kind == TokenKind::Space) {
            // A space at the start of a line is dropped. Elsewhere it is added without a fit test,
            // and trimmed if the line ends there.
            if (!lines.back().pieces.empty()) append(" ", token.run, width(" ", token.run));
            continue;
        }
        float w = width(token.text, token.run);
        // With a box of 100, a line at 65 and a word of 40 make 105, so the word moves down. The
        // test for pieces keeps an overlong word from leaving a blank line above it.
        if (wraps && !lines.back().pieces.empty() && lines.back().width + w > box.width)
            newLine(token.run);
        if (wraps && w > box.width) {
            // A word wider than the whole box: as many characters per line as fit.
            for (const std::string& cp : CodePoints(token.text)) {
                float cw = width(cp, token.run);
                // The first character goes in even when it is wider than the box, so each line
                // makes progress.
                if (!lines.back().pieces.empty() && lines.back().width + cw > box.width)
                    newLine(token.run);
                append(cp, token.run, cw);
            }
            continue;
        }
        append(token.text, token.run, w);
    }
    trimTrailingSpaces(lines.back());

    // Measure and place line by line.
    struct Placed {
        float height, ascent, width;
    };
    std::vector<Placed> sizes;
    float total = 0;
    for (Line& line : lines) {
        float ascent = 0, skip = 0;
        if (line.pieces.empty()) {
            // With no pieces to take a height from, the line uses the run that opened it.
            RunMetrics m = metrics(line.emptyRun);
            ascent = m.ascent;
            skip = m.lineSkip;
        }
        for (const auto& p : line.pieces) {
            RunMetrics m = metrics(p.run);
            ascent = std::max(ascent, m.ascent);
            skip = std::max(skip, m.lineSkip);
        }
        float h = skip * box.lineSpacing;
        sizes.push_back({h, ascent, lineWidth(line)});
        total += h;
    }

    const int a = static_cast<int>(box.alignment);
    const int column = a % 3, row = a / 3;  // TextAnchor runs upper/middle/lower, left/centre/right
    // Text taller than the box starts above it unless anchored to the top: 140 in a box of 100, in
    // the middle row, starts at -20.
    float y = row == 0 ? 0 : row == 1 ? (box.height - total) / 2 : box.height - total;
    std::vector<PlacedText> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        float lw = sizes[i].width;
        // With a box width of 0, centred text starts at -lw / 2 and right-aligned text ends at 0.
        float x = column == 0 ? 0 : column == 1 ? (box.width - lw) / 2 : box.width - lw;
        for (auto& p : lines[i].pieces) {
            p.width = width(p.text, p.run);
            p.x = x;
            // A smaller ascent moves a piece down so that baselines meet: beside an ascent of 20,
            // one of 12 starts 8 pixels lower.
            p.y = y + (sizes[i].ascent - metrics(p.run).ascent);
            x += p.width;
            out.push_back(p);
        }
        y += sizes[i].height;
    }
    return out;
}

}  // namespace engine::sdl
