// Text layout: fonts per character, ICU's line-break opportunities, greedy line filling at a
// pixel size that fits the box, and alignment.
#include "engine/platform/sdl/TextLayout.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/platform/sdl/FontLibrary.h"

namespace engine::sdl {

namespace {

// Widths are whole pixels from the fonts; this much slack keeps rounding from counting.
constexpr float kSlack = 0.5f;

struct CodePoint {
    char32_t cp = 0;
    size_t begin = 0, end = 0;  // bytes of the plain text
    int run = 0, font = 0;
};

bool IsLineEnd(char32_t cp) {
    return cp == '\n' || cp == '\r' || cp == 0x2028 || cp == 0x2029 || cp == 0x0B || cp == 0x0C ||
           cp == 0x85;
}

// Whitespace a line may end in without showing it.
bool IsTrailingSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000 || IsLineEnd(cp);
}

// Characters that belong to the character before them: marks, joiners, selectors.
bool Clings(char32_t cp) {
    const int8_t type = u_charType(static_cast<UChar32>(cp));
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_ENCLOSING_MARK || cp == 0x200D || cp == 0x200C ||
           (cp >= 0xFE00 && cp <= 0xFE0F);
}

// One line-breaking iterator per locale, reused for every label (opening one loads rules).
class BreakIterators {
public:
    ~BreakIterators() {
        for (auto& [key, it] : iterators_) ubrk_close(it);
    }
    UBreakIterator* Get(UBreakIteratorType type, const std::string& locale) {
        auto key = std::make_pair(static_cast<int>(type), locale);
        auto found = iterators_.find(key);
        if (found != iterators_.end()) return found->second;
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* it = ubrk_open(type, locale.c_str(), nullptr, 0, &status);
        if (U_FAILURE(status)) it = nullptr;
        iterators_[key] = it;
        return it;
    }

private:
    std::map<std::pair<int, std::string>, UBreakIterator*> iterators_;
};

BreakIterators& Iterators() {
    static BreakIterators iterators;
    return iterators;
}

// The byte offsets of the plain text after which a line may break (`hard`: must break), from
// ICU's iterator of `type` over the UTF-16 form of the text.
struct Boundaries {
    std::vector<size_t> at;
    std::vector<bool> hard;
};

Boundaries FindBoundaries(const std::string& plain, const std::vector<CodePoint>& cps,
                          UBreakIteratorType type, const std::string& locale) {
    Boundaries out;
    std::vector<UChar> u16;
    std::vector<size_t> byteOf;  // the byte offset of each UTF-16 unit, and one past the end
    for (const CodePoint& c : cps) {
        UChar32 v = static_cast<UChar32>(c.cp);
        if (U_IS_BMP(v)) {
            u16.push_back(static_cast<UChar>(v));
            byteOf.push_back(c.begin);
        } else {
            u16.push_back(U16_LEAD(v));
            u16.push_back(U16_TRAIL(v));
            byteOf.push_back(c.begin);
            byteOf.push_back(c.begin);
        }
    }
    byteOf.push_back(plain.size());
    UBreakIterator* it = Iterators().Get(type, locale);
    UErrorCode status = U_ZERO_ERROR;
    if (it) ubrk_setText(it, u16.data(), static_cast<int32_t>(u16.size()), &status);
    if (!it || U_FAILURE(status)) {
        // Without ICU's rules every character is a boundary: text still shows and wraps.
        for (const CodePoint& c : cps) {
            out.at.push_back(c.end);
            out.hard.push_back(IsLineEnd(c.cp));
        }
        return out;
    }
    ubrk_first(it);
    for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it)) {
        const int32_t status = ubrk_getRuleStatus(it);
        out.at.push_back(byteOf[static_cast<size_t>(b)]);
        out.hard.push_back(type == UBRK_LINE && status >= UBRK_LINE_HARD &&
                           status < UBRK_LINE_HARD_LIMIT);
    }
    ubrk_setText(it, nullptr, 0, &status);
    return out;
}

// A stretch of one run in one font between two boundaries; `space` marks whitespace at the
// end of a break opportunity, which a line may end in without it counting.
struct Piece {
    size_t begin = 0, end = 0;
    int run = 0, font = 0;
    bool space = false;
    float width = 0;
};

// The text between two line-break opportunities.
struct Segment {
    std::vector<Piece> pieces;
    bool hardBreakAfter = false;
};

struct Line {
    std::vector<Piece> pieces;
    int emptyRun = 0;  // whose metrics an empty line takes
};

struct Prepared {
    std::string plain;
    std::vector<CodePoint> cps;
    std::vector<Segment> segments;
    std::vector<size_t> graphemes;  // byte offsets ending each grapheme cluster
    std::u32string missing;
};

Prepared Prepare(const std::vector<TextRun>& runs, const TextBox& box, const TextMeasure& m) {
    Prepared p;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const size_t base = p.plain.size();
        const std::string& s = runs[r].text;
        p.plain += s;
        for (size_t i = 0; i < s.size();) {
            CodePoint c;
            c.begin = base + i;
            c.cp = NextCodePoint(s, i);
            c.end = base + i;
            c.run = r;
            const CodePoint* prev = p.cps.empty() ? nullptr : &p.cps.back();
            const bool follows = prev && prev->run == r &&
                                 (Clings(c.cp) || c.cp == ' ' || DrawsNothing(c.cp));
            if (follows && m.has(prev->font, c.cp)) {
                c.font = prev->font;
            } else if (DrawsNothing(c.cp)) {
                c.font = prev && prev->run == r ? prev->font : m.primary(r);
            } else {
                c.font = m.fontFor(c.cp, r);
                if (c.font < 0) {
                    if (p.missing.find(c.cp) == std::u32string::npos) p.missing += c.cp;
                    c.font = prev && prev->run == r ? prev->font : m.primary(r);
                }
            }
            p.cps.push_back(c);
        }
    }
    Boundaries lines = FindBoundaries(p.plain, p.cps, UBRK_LINE, box.locale);
    Boundaries graphemes = FindBoundaries(p.plain, p.cps, UBRK_CHARACTER, box.locale);
    p.graphemes = graphemes.at;

    size_t ci = 0;
    for (size_t b = 0; b < lines.at.size(); ++b) {
        Segment seg;
        seg.hardBreakAfter = lines.hard[b];
        // Where the segment's trailing whitespace starts.
        size_t last = ci;
        while (last < p.cps.size() && p.cps[last].end <= lines.at[b]) ++last;
        size_t spaceFrom = last;
        while (spaceFrom > ci && IsTrailingSpace(p.cps[spaceFrom - 1].cp)) --spaceFrom;
        for (size_t k = ci; k < last; ++k) {
            const CodePoint& c = p.cps[k];
            if (IsLineEnd(c.cp)) continue;  // a line end shows nothing
            const bool space = k >= spaceFrom;
            if (!seg.pieces.empty()) {
                Piece& prev = seg.pieces.back();
                if (prev.run == c.run && prev.font == c.font && prev.space == space &&
                    prev.end == c.begin) {
                    prev.end = c.end;
                    continue;
                }
            }
            seg.pieces.push_back({c.begin, c.end, c.run, c.font, space, 0});
        }
        ci = last;
        p.segments.push_back(std::move(seg));
    }
    return p;
}

struct Trial {
    std::vector<Line> lines;
    float width = 0, height = 0;
    std::vector<float> lineWidths, lineHeights, lineAscents;
};

// Fills lines at one scale. `wrap`: break at opportunities to keep within the box's width;
// `breakWords`: a segment wider than the whole box breaks between grapheme clusters.
Trial Fill(const Prepared& p, const TextBox& box, const TextMeasure& m, float scale, bool wrap,
           bool breakWords) {
    Trial t;
    t.lines.emplace_back();
    const float limit = box.width + kSlack;
    float lineWidth = 0;      // including the spaces the line ends in
    float lineInkWidth = 0;   // without them
    auto measure = [&](Piece& piece) {
        piece.width =
            m.width(p.plain.substr(piece.begin, piece.end - piece.begin), piece.run, piece.font,
                    scale);
    };
    auto newLine = [&](int run) {
        t.lines.emplace_back();
        t.lines.back().emptyRun = run;
        lineWidth = lineInkWidth = 0;
    };
    auto append = [&](const Piece& piece) {
        t.lines.back().pieces.push_back(piece);
        lineWidth += piece.width;
        if (!piece.space) lineInkWidth = lineWidth;
    };
    int lastRun = 0;
    for (const Segment& source : p.segments) {
        Segment seg = source;
        float ink = 0, all = 0;
        for (Piece& piece : seg.pieces) {
            measure(piece);
            all += piece.width;
            if (!piece.space) ink = all;
            lastRun = piece.run;
        }
        const bool lineEmpty = t.lines.back().pieces.empty();
        if (wrap && !lineEmpty && !seg.pieces.empty() && lineWidth + ink > limit)
            newLine(seg.pieces.front().run);
        if (wrap && breakWords && ink > limit) {
            // Wider than the box on a line of its own: as many clusters per line as fit.
            for (const Piece& piece : seg.pieces) {
                size_t from = piece.begin;
                for (size_t g : p.graphemes) {
                    if (g <= from || g > piece.end) continue;
                    Piece cluster = piece;
                    cluster.begin = from;
                    cluster.end = g;
                    measure(cluster);
                    if (!t.lines.back().pieces.empty() && !cluster.space &&
                        lineWidth + cluster.width > limit)
                        newLine(piece.run);
                    append(cluster);
                    from = g;
                }
            }
        } else {
            for (const Piece& piece : seg.pieces) append(piece);
        }
        if (seg.hardBreakAfter) newLine(seg.pieces.empty() ? lastRun : seg.pieces.back().run);
    }
    // Trailing spaces of every line take no room; merge neighbours of one run and font.
    for (Line& line : t.lines) {
        while (!line.pieces.empty() && line.pieces.back().space) line.pieces.pop_back();
        std::vector<Piece> merged;
        for (const Piece& piece : line.pieces) {
            if (!merged.empty() && merged.back().run == piece.run &&
                merged.back().font == piece.font && merged.back().end == piece.begin) {
                merged.back().end = piece.end;
                continue;
            }
            merged.push_back(piece);
        }
        for (Piece& piece : merged) measure(piece);
        line.pieces = std::move(merged);
        float w = 0;
        for (const Piece& piece : line.pieces) w += piece.width;
        float ascent = 0, skip = 0;
        if (line.pieces.empty()) {
            RunMetrics rm = m.metrics(line.emptyRun, m.primary(line.emptyRun), scale);
            ascent = rm.ascent;
            skip = rm.lineSkip;
        }
        for (const Piece& piece : line.pieces) {
            RunMetrics rm = m.metrics(piece.run, piece.font, scale);
            ascent = std::max(ascent, rm.ascent);
            skip = std::max(skip, rm.lineSkip);
        }
        t.lineWidths.push_back(w);
        t.lineAscents.push_back(ascent);
        t.lineHeights.push_back(skip * box.lineSpacing);
        t.width = std::max(t.width, w);
        t.height += skip * box.lineSpacing;
    }
    // A text that ends in a line end has no last empty line to show.
    if (t.lines.size() > 1 && t.lines.back().pieces.empty() && !p.segments.empty() &&
        p.segments.back().hardBreakAfter) {
        t.height -= t.lineHeights.back();
        t.lines.pop_back();
        t.lineWidths.pop_back();
        t.lineAscents.pop_back();
        t.lineHeights.pop_back();
    }
    return t;
}

bool Fits(const Trial& t, const TextBox& box) {
    return t.width <= box.width + kSlack && t.height <= box.height + kSlack;
}

}  // namespace

std::string ScriptOf(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i);
        UErrorCode status = U_ZERO_ERROR;
        UScriptCode code = uscript_getScript(static_cast<UChar32>(cp), &status);
        if (U_FAILURE(status) || code == USCRIPT_COMMON || code == USCRIPT_INHERITED) continue;
        if (const char* name = uscript_getShortName(code)) return name;
    }
    return "Zyyy";
}

std::string LocaleOfGameLanguage(const std::string& gameLanguage) {
    static const std::map<std::string, std::string> locales = {
        {"English", "en"}, {"French", "fr"},  {"Spanish", "es"},     {"German", "de"},
        {"Dutch", "nl"},   {"Russian", "ru"}, {"Thai", "th"},        {"Japan", "ja"},
        {"Portueguese", "pt"}, {"Chinese", "zh"}, {"Italian", "it"}, {"Indonesian", "id"},
        {"Turkish", "tr"}, {"Korean", "ko"},
    };
    auto it = locales.find(gameLanguage);
    return it == locales.end() ? "en" : it->second;
}

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextBox& box,
                            const TextMeasure& m) {
    TextLayoutResult result;
    const Prepared p = Prepare(runs, box, m);
    result.missing = p.missing;
    const bool boxed = box.width > 0;

    // The pixel sizes the fit may use, largest first; scale 1 alone when the label never shrinks.
    const float base = box.basePixels > 0 ? box.basePixels : 16;
    const float floorScale = std::clamp(box.minFontScale, 0.05f, 1.0f);
    const int top = std::max(1, static_cast<int>(std::lround(base)));
    const int bottom = std::max(1, static_cast<int>(std::ceil(base * floorScale - 1e-3f)));
    auto scaleOf = [&](int px) { return px >= top ? 1.0f : static_cast<float>(px) / base; };

    // The largest size in [bottom, top] whose layout fits, by halving (a smaller size never
    // needs more room); bottom - 1 when none does.
    auto largestFitting = [&](bool wrap) {
        int lo = bottom, hi = top, best = bottom - 1;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (Fits(Fill(p, box, m, scaleOf(mid), wrap, false), box)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return best;
    };

    Trial trial;
    float scale = 1;
    if (!boxed) {
        trial = Fill(p, box, m, 1, false, false);
    } else {
        Trial whole = Fill(p, box, m, 1, box.fit == TextFit::WrapThenShrink, false);
        if (Fits(whole, box) || bottom >= top) {
            if (!Fits(whole, box)) whole = Fill(p, box, m, 1, true, true);
            trial = std::move(whole);
        } else {
            int px = bottom - 1;
            if (box.fit == TextFit::ShrinkThenWrap) px = largestFitting(false);
            if (px >= bottom) {
                scale = scaleOf(px);
                trial = Fill(p, box, m, scale, false, false);
            } else {
                px = largestFitting(true);
                // Nothing fits whole words: the floor, breaking words that are wider than the box.
                const bool breakWords = px < bottom;
                scale = scaleOf(breakWords ? bottom : px);
                trial = Fill(p, box, m, scale, true, breakWords);
            }
        }
    }
    result.scale = scale;
    result.width = trial.width;
    result.height = trial.height;
    result.lines = static_cast<int>(trial.lines.size());
    result.overflows = boxed && !Fits(trial, box);

    const int a = static_cast<int>(box.alignment);
    const int column = a % 3, row = a / 3;  // TextAnchor runs upper/middle/lower, left/centre/right
    float y = row == 0 ? 0 : row == 1 ? (box.height - trial.height) / 2 : box.height - trial.height;
    for (size_t i = 0; i < trial.lines.size(); ++i) {
        const float lw = trial.lineWidths[i];
        float x = column == 0 ? 0 : column == 1 ? (box.width - lw) / 2 : box.width - lw;
        for (const Piece& piece : trial.lines[i].pieces) {
            PlacedText placed;
            placed.text = p.plain.substr(piece.begin, piece.end - piece.begin);
            placed.run = piece.run;
            placed.font = piece.font;
            placed.script = ScriptOf(placed.text);
            placed.width = piece.width;
            placed.x = x;
            placed.y = y + (trial.lineAscents[i] - m.metrics(piece.run, piece.font, scale).ascent);
            x += piece.width;
            result.placed.push_back(std::move(placed));
        }
        y += trial.lineHeights[i];
    }
    return result;
}

}  // namespace engine::sdl
