// Drawing labels: each label's layout (fonts per character, line breaks, fitted size) kept
// while its text and box stay the same, and the pictures of its shaped pieces.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/TextLayout.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

// What the last layout of a label found: whether every character had a font and whether the
// text fits its box. Tests ask it of every label on screen.
struct TextReport {
    std::u32string missing;
    bool overflows = false;
    float scale = 1;  // the share of its sizes the label was drawn at
    int lines = 0;
    float width = 0, height = 0;        // the laid-out text, target pixels
    float boxWidth = 0, boxHeight = 0;  // its box
};

class TextPainter {
public:
    explicit TextPainter(SDL_Renderer* renderer);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ready() const { return fonts_.ready(); }
    FontLibrary& fonts() { return fonts_; }

    // Draws `label` in `box` (target pixels) for a canvas drawn at `scale`; `tint` is the
    // button-state colour over the label's own colours.
    void Draw(const Text& label, const SDL_FRect& box, float scale, Color tint);
    // The last layout of a label drawn within the last second, or nullptr.
    const TextReport* ReportOf(const Text& label) const;
    // Forgets layouts and pictures that have not been used for a while.
    void EndFrame();

private:
    struct Layout;
    Layout& LayoutOf(const Text& label, const std::vector<TextRun>& runs, const SDL_FRect& box,
                     float scale);
    SDL_Texture* PieceTexture(const std::string& text, TTF_Font* font, const std::string& script,
                              int& w, int& h);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    long long frame_ = 0;
    struct Piece {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    std::map<std::tuple<std::string, TTF_Font*, std::string>, Piece> pieces_;
    std::unordered_map<const Text*, std::unique_ptr<Layout>> layouts_;
};

}  // namespace engine::sdl
