// Label drawing: layouts cached per label, pieces shaped by SDL_ttf (HarfBuzz) in their script.
#include "engine/platform/sdl/TextPainter.h"

#include <cmath>

#include "engine/core/PlayerPrefs.h"

namespace engine::sdl {

namespace {

// Draws labels from two caches. Draw asks LayoutOf for the label's layout, which is rebuilt only
// when one of its inputs has changed, then asks PieceTexture for a picture of each placed piece
// and copies it in the run's colour times the tint. Measuring and drawing both size fonts through
// Layout::Pixels, so the fitted widths belong to the fonts that are drawn. The frame counter
// stamps whatever is used, and EndFrame, to be called once per frame, advances it and drops
// entries left idle.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

bool IsBold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
}
bool IsItalic(FontStyle s) {
    return s == FontStyle::Italic || s == FontStyle::BoldAndItalic;
}

}  // namespace

// A label's layout, with everything it was made from: reused while that stays the same.
struct TextPainter::Layout {
    // From here to minFontScale is the cache key: LayoutOf fills each of these and MadeFrom
    // compares each, so a new input to the layout has to be added in both places.
    std::string text, language, font;
    int fontSize = 0;
    FontStyle style = FontStyle::Normal;
    bool richText = true;
    float scale = 0, boxWidth = 0, boxHeight = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0;
    TextFit fit = TextFit::WrapThenShrink;
    float minFontScale = 0;

    // These vectors are indexed by run number, the same index PlacedText::run carries.
    std::vector<float> runPixels;  // each run's size in target pixels before fitting
    std::vector<bool> bold, italic;
    TextLayoutResult result;
    TextReport report;
    long long lastUsed = 0;

    // Floats are compared exactly, so a box going from 200 to 200.5 wide is laid out again. The
    // box's position is left out because placements are relative to its corner, and colour because
    // Draw reads it from the current runs.
    bool MadeFrom(const Text& l, const std::string& lang, float s, const SDL_FRect& box) const {
        return text == l.text && language == lang && font == l.font && fontSize == l.fontSize &&
               style == l.fontStyle && richText == l.richText && scale == s &&
               boxWidth == box.w && boxHeight == box.h && alignment == l.alignment &&
               lineSpacing == l.lineSpacing && fit == l.fit && minFontScale == l.minFontScale;
    }
    // Rounds to a whole pixel size, at least 1: a run of 30 pixels at a fit of 0.75 gives 22.5,
    // which becomes 23.
    int Pixels(int run, float fitScale) const {
        return std::max(1, static_cast<int>(std::lround(runPixels[static_cast<size_t>(run)] *
                                                        fitScale)));
    }
};

TextPainter::TextPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer is borrowed, but the piece textures are owned here. The painter must be destroyed
// before its renderer, since SDL_DestroyRenderer frees the textures that belong to it.
TextPainter::~TextPainter() {
    for (auto& [key, piece] : pieces_) SDL_DestroyTexture(piece.texture);
}

// Layouts are keyed by the label's address. A stale one is replaced in its slot, which ends the
// life of references to the old one.
TextPainter::Layout& TextPainter::LayoutOf(const Text& label, const std::vector<TextRun>& runs,
                                           const SDL_FRect& box, float scale) {
    const std::string language = PlayerPrefs::GetString("Language", "English");
    std::unique_ptr<Layout>& slot = layouts_[&label];
    if (slot && slot->MadeFrom(label, language, scale, box)) return *slot;
    slot = std::make_unique<Layout>();
    Layout& l = *slot;
    l.text = label.text;
    l.language = language;
    l.font = label.font;
    l.fontSize = label.fontSize;
    l.style = label.fontStyle;
    l.richText = label.richText;
    l.scale = scale;
    l.boxWidth = box.w;
    l.boxHeight = box.h;
    l.alignment = label.alignment;
    l.lineSpacing = label.lineSpacing;
    l.fit = label.fit;
    l.minFontScale = label.minFontScale;

    std::vector<FontChain*> chains;
    for (const TextRun& run : runs) {
        // A run without a size of its own takes the label's: 24 at a scale of 1.5 gives 36 pixels.
        l.runPixels.push_back(static_cast<float>(run.fontSize > 0 ? run.fontSize : label.fontSize) *
                              scale);
        l.bold.push_back(run.bold || IsBold(label.fontStyle));
        l.italic.push_back(run.italic || IsItalic(label.fontStyle));
        chains.push_back(&fonts_.Chain(label.font, language, l.bold.back(), l.italic.back()));
    }
    // Opens a face at the size and style Draw will use for the same run and fit, so measured
    // widths match the drawn ones.
    auto open = [&](int run, int face, float fitScale) {
        const auto r = static_cast<size_t>(run);
        return fonts_.Open(face, l.Pixels(run, fitScale), l.bold[r], l.italic[r]);
    };
    TextMeasure measure;
    measure.fontFor = [&](char32_t cp, int run) {
        return fonts_.FaceFor(*chains[static_cast<size_t>(run)], cp);
    };
    measure.has = [&](int face, char32_t cp) { return fonts_.FaceHas(face, cp); };
    measure.primary = [&](int run) {
        const auto& faces = chains[static_cast<size_t>(run)]->faces;
        return faces.empty() ? -1 : faces.front();
    };
    // Pieces are measured as they are drawn: shaped in their script.
    measure.width = [&](const std::string& s, int run, int face, float fitScale) -> float {
        TTF_Font* font = open(run, face, fitScale);
        if (!font) return 0;
        // The script is state on the font, which other pieces share, so it is set before each
        // measurement.
        TTF_SetFontScriptName(font, ScriptOf(s).c_str());
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    };
    // SDL_ttf gives the descent as a negative number, while RunMetrics wants it positive.
    measure.metrics = [&](int run, int face, float fitScale) -> RunMetrics {
        TTF_Font* font = open(run, face, fitScale);
        if (!font) return {};
        return {static_cast<float>(TTF_FontAscent(font)),
                static_cast<float>(-TTF_FontDescent(font)),
                static_cast<float>(TTF_FontLineSkip(font))};
    };
    TextBox layoutBox;
    layoutBox.width = box.w;
    layoutBox.height = box.h;
    layoutBox.alignment = label.alignment;
    layoutBox.lineSpacing = label.lineSpacing;
    layoutBox.fit = label.fit;
    layoutBox.minFontScale = label.minFontScale;
    layoutBox.basePixels = static_cast<float>(label.fontSize) * scale;
    layoutBox.locale = LocaleOfGameLanguage(language);
    l.result = LayoutText(runs, layoutBox, measure);
    // Filled by position, so the order must follow TextReport's fields.
    l.report = {l.result.missing, l.result.overflows, l.result.scale,  l.result.lines,
                l.result.width,   l.result.height,    box.w,           box.h};
    return l;
}

// Returns the cached picture of a piece, making it on first use. On failure it returns null,
// leaves w and h untouched and caches nothing, so the next draw tries again.
SDL_Texture* TextPainter::PieceTexture(const std::string& text, TTF_Font* font,
                                       const std::string& script, int& w, int& h) {
    auto key = std::make_tuple(text, font, script);
    auto it = pieces_.find(key);
    if (it == pieces_.end()) {
        TTF_SetFontScriptName(font, script.c_str());
        // Rendered in white so that one texture serves every colour: Draw multiplies the colour in
        // when it copies.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        it = pieces_.emplace(key, Piece{t, tw, th, frame_}).first;
    }
    it->second.lastUsed = frame_;
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
}

void TextPainter::Draw(const Text& label, const SDL_FRect& box, float scale, Color tint) {
    if (!fonts_.ready() || label.text.empty()) return;
    const std::vector<TextRun> runs = label.Runs();
    if (runs.empty()) return;
    Layout& layout = LayoutOf(label, runs, box, scale);
    layout.lastUsed = frame_;
    for (const PlacedText& p : layout.result.placed) {
        // The layout may come from the cache while the runs were just made, so the run index is
        // checked before it is used on them.
        if (p.text.empty() || p.run >= static_cast<int>(runs.size())) continue;
        const auto r = static_cast<size_t>(p.run);
        TTF_Font* font =
            fonts_.Open(p.font, layout.Pixels(p.run, layout.result.scale), layout.bold[r],
                        layout.italic[r]);
        if (!font) continue;
        int w = 0, h = 0;
        SDL_Texture* t = PieceTexture(p.text, font, p.script, w, h);
        if (!t) continue;
        // A run's colour already holds the label's colour (or its tag's); the button-state tint
        // applies on top, as it does to images.
        const Color& rc = runs[r].color;
        // The texture may be shared by several pieces, so colour and alpha are set before each
        // copy. A channel of 1 under a tint of 0.5 gives 127.5, which rounds to 128.
        SDL_SetTextureColorMod(t, Byte(rc.r * tint.r), Byte(rc.g * tint.g), Byte(rc.b * tint.b));
        SDL_SetTextureAlphaMod(t, Byte(rc.a * tint.a));
        // Whole-pixel corners and the texture's own size keep the glyphs from being resampled.
        SDL_FRect dst{std::round(box.x + p.x), std::round(box.y + p.y), static_cast<float>(w),
                      static_cast<float>(h)};
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    }
}

// A label last drawn in frame 100 still has a report while the counter is at 160, and none from
// 161.
const TextReport* TextPainter::ReportOf(const Text& label) const {
    auto it = layouts_.find(&label);
    if (it == layouts_.end() || frame_ - it->second->lastUsed > 60) return nullptr;
    return &it->second->report;
}

// Layouts go after more than 60 idle frames and pictures after more than 600, both checked only
// every 60th frame. A layout last used in frame 59 goes at 120; one last used in frame 60 stays
// until 180.
void TextPainter::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = frame_ - it->second->lastUsed > 60 ? layouts_.erase(it) : std::next(it);
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            SDL_DestroyTexture(it->second.texture);
            it = pieces_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
