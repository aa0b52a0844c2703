// Art keys to SVG drawings: which file draws a key, and the theme's colours filled into it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdl {

// Where the part of a drawing that covers the sprite's rectangle lies inside the whole drawing,
// as fractions of the sprite's size. A tree that reaches into the row above has top > 0; a
// drawing that paints only the lower part of its square (and below) has top < 0.
struct ArtBleed {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ArtBleed&) const = default;
};

// The borders of a drawing that keep their size when it is stretched (a panel's rounded
// corners), as fractions of the drawing's width (left, right) and height (top, bottom). A
// drawing says them in its own units with data-slice="left top right bottom".
struct ArtSlice {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    bool operator==(const ArtSlice&) const = default;
};

// A drawing ready to rasterise: its SVG text with every colour placeholder replaced.
struct ArtDrawing {
    std::string svg;
    std::filesystem::path file;  // the drawing it came from, for messages
    std::string palette;         // the palette that coloured it ("" when none was needed)
    ArtBleed bleed;
    ArtSlice slice;
    float width = 0, height = 0;  // the viewBox's size: an interface picture's reference pixels
};

// One palette: colour names to "#rrggbb" values, possibly inheriting another palette's names.
struct ArtPalette {
    std::map<std::string, std::string> colours;
};

// The value of an attribute of a drawing's root <svg> element, as written between its double
// quotes: the first `name="..."` that follows white space in the root tag; nothing when none does.
std::optional<std::string> SvgRootAttribute(const std::string& svg, const std::string& name);

// The art folder's layout (content/art/README.md says the same for artists):
//   themes/<theme>/<piece>  -> themes/<theme>/<piece>.svg if the theme draws it itself,
//                              else drawings/<piece>.svg; coloured by palettes/<theme>.palette
//   <any/other/key>         -> <any/other/key>.svg, coloured by palettes/common.palette
// A key with no drawing file of its own may be named in the folder's `aliases` file
// ("ui/coin_bank = ui/bank/panel"): it is then drawn, and coloured, as the key it names.
// A drawing names colours as {{name}}; an unknown name is an error, not a silent black.
class ArtLibrary {
public:
    explicit ArtLibrary(std::filesystem::path artDir);

    const std::filesystem::path& artDir() const { return artDir_; }

    // The drawing file for a key, or nothing with `error` saying why (bad key, no file).
    std::optional<std::filesystem::path> DrawingFile(const std::string& key,
                                                     std::string* error = nullptr) const;
    // The key whose drawing draws `key`: the key itself unless it has no file of its own and
    // the aliases name another key (followed to the end). Nothing, with `error`, for aliases
    // that go round in a circle.
    std::optional<std::string> DrawnAs(const std::string& key, std::string* error = nullptr) const;
    // Every alias: key -> the key it names (the file read once; a bad line is an error of
    // every key that needs an alias).
    const std::map<std::string, std::string>& Aliases() const;
    // The palette name a key is coloured with: the theme for themed keys, else "common".
    static std::string PaletteFor(const std::string& key);
    // The drawing with its colours filled in.
    std::optional<ArtDrawing> Resolve(const std::string& key, std::string* error = nullptr) const;
    // A palette with its inherited names merged in (cached after the first read).
    const ArtPalette* Palette(const std::string& name, std::string* error = nullptr) const;
    // Theme folder names that have a palette, sorted.
    std::vector<std::string> Themes() const;

    // Keys are relative paths of letters, digits, '_' and '-' between single slashes: nothing
    // that could climb out of the art folder.
    static bool ValidKey(const std::string& key);
    // Replaces every {{name}} with the palette's colour; false with `error` naming the first
    // unknown colour.
    static bool FillColours(std::string& svg, const ArtPalette& palette, std::string* error);
    // Reads the root element's viewBox and data-frame (the sprite's rectangle inside the
    // drawing); without a data-frame the whole drawing is the sprite.
    static ArtBleed BleedOf(const std::string& svg);
    // Reads data-slice against the viewBox; nothing sliced when either is missing or the
    // borders leave no middle.
    static ArtSlice SliceOf(const std::string& svg);

private:
    std::optional<ArtPalette> LoadPalette(const std::string& name, int depth,
                                          std::string* error) const;
    bool HasOwnDrawing(const std::string& key) const;
    std::string AliasNote(const std::string& requested, const std::string& key) const;
    std::filesystem::path artDir_;
    mutable std::map<std::string, ArtPalette> palettes_;
    mutable std::optional<std::map<std::string, std::string>> aliases_;
    mutable std::string aliasError_;
};

}  // namespace engine::sdl
