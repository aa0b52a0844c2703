// Art key resolution: drawing files, palettes with inheritance, colour placeholders, bleed.
#include "engine/platform/sdl/ArtLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

namespace engine::sdl {

namespace fs = std::filesystem;

namespace {

// PaletteFor takes this prefix's length, but the other cuts use a literal 7 for the same seven
// characters. Changing the prefix means changing those offsets too.
constexpr const char* kThemePrefix = "themes/";
constexpr const char* kAliasFile = "aliases";
// Depth counts from 0 and fails above this limit, so a chain of nine palettes still loads. The
// limit is also what ends a palette that inherits itself.
constexpr int kMaxInheritDepth = 8;
constexpr int kMaxAliasHops = 8;

// Text of nothing but white space gives "", which callers test for as a blank line or a missing
// name. Stripping \r matters because ReadFile keeps Windows line ends.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Length 4 is #rgb and length 7 is #rrggbb. The length is tested first, so v[0] exists even for an
// empty string.
bool IsHexColour(const std::string& v) {
    if (v.size() != 4 && v.size() != 7) return false;
    if (v[0] != '#') return false;
    return std::all_of(v.begin() + 1, v.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Binary mode keeps the bytes as stored. When the file can't be opened, `out` is left as it was.
bool ReadFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// "x y w h" with commas or spaces between the numbers.
bool ParseBox(const std::string& text, float box[4]) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', ' ');
    std::istringstream in(t);
    for (int i = 0; i < 4; ++i)
        if (!(in >> box[i])) return false;
    // BleedOf and SliceOf divide by these sizes, so a zero or negative width or height is refused
    // here. A negative x or y is fine, and text after the fourth number is ignored.
    return box[2] > 0 && box[3] > 0;
}

}  // namespace

// In `<svg viewBox="0 0 8 8">` the name is found at 5, the '=' at 12 and the opening quote at 13.
// The closing quote is at 21, so the seven characters from 14 are returned.
std::optional<std::string> SvgRootAttribute(const std::string& svg, const std::string& name) {
    size_t root = svg.find("<svg");
    // An empty name would match at every position, so it is refused before the scan.
    if (root == std::string::npos || name.empty()) return std::nullopt;
    size_t end = svg.find('>', root);
    // The view points into `svg` without copying it. The value is copied into a string on return,
    // so the result doesn't depend on the view.
    const std::string_view tag = std::string_view(svg).substr(
        root, end == std::string::npos ? std::string::npos : end - root);
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // Scanned by hand: this runs for every drawing loaded, and a pattern compiled each time
    // cost more than the rest of the lookup.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // The character before must be white space, so looking for `slice` doesn't stop inside
        // `data-slice`. A match at 0 has no character before it to test.
        if (at == 0 || !space(tag[at - 1])) continue;
        size_t i = at + name.size();
        while (i < tag.size() && space(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && space(tag[i])) ++i;
        // A value in single quotes is passed over and the search goes on.
        if (i >= tag.size() || tag[i] != '"') continue;
        const size_t close = tag.find('"', i + 1);
        if (close == std::string_view::npos) continue;
        return std::string(tag.substr(i + 1, close - i - 1));
    }
    return std::nullopt;
}

ArtLibrary::ArtLibrary(fs::path artDir) : artDir_(std::move(artDir)) {}

// A dot is not an allowed character, so "../x" and "a.svg" both fail, and callers add the
// extension themselves. Callers test a key here before building a path from it.
bool ArtLibrary::ValidKey(const std::string& key) {
    if (key.empty() || key.front() == '/' || key.back() == '/') return false;
    bool previousSlash = false;
    for (char c : key) {
        bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/';
        if (!ok) return false;
        if (c == '/' && previousSlash) return false;
        previousSlash = c == '/';
    }
    return true;
}

std::string ArtLibrary::PaletteFor(const std::string& key) {
    if (key.rfind(kThemePrefix, 0) != 0) return "common";
    size_t slash = key.find('/', std::char_traits<char>::length(kThemePrefix));
    if (slash == std::string::npos) return "common";
    // For "themes/forest/tree" the second slash is at 13, so six characters from 7 give "forest".
    // "themes/forest" has no second slash and got "common" above.
    return key.substr(7, slash - 7);
}

// DrawnAs asks this before it looks at aliases. The theme's palette is not checked here, so a
// themed piece without one is still taken as itself and DrawingFile reports the missing palette.
bool ArtLibrary::HasOwnDrawing(const std::string& key) const {
    if (fs::is_regular_file(artDir_ / (key + ".svg"))) return true;
    if (key.rfind(kThemePrefix, 0) != 0) return false;
    // A themed piece that some drawing serves (the theme's own or the shared one) is drawn as
    // itself; an alias never hides it.
    size_t slash = key.find('/', 7);
    return slash != std::string::npos && slash + 1 < key.size() &&
           fs::is_regular_file(artDir_ / "drawings" / (key.substr(slash + 1) + ".svg"));
}

const std::map<std::string, std::string>& ArtLibrary::Aliases() const {
    if (aliases_) return *aliases_;
    // The map is created before reading, so a missing file also counts as read and is not tried
    // again.
    aliases_.emplace();
    const fs::path file = artDir_ / kAliasFile;
    std::string text;
    if (!ReadFile(file, text)) return *aliases_;  // no aliases: every key has its own file
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A valid key can't hold two slashes in a row, so cutting at "//" removes a trailing note
        // and never part of a good key.
        std::string t = Trim(line.substr(0, line.find("//")));
        if (t.empty()) continue;
        size_t eq = t.find('=');
        std::string name = eq == std::string::npos ? "" : Trim(t.substr(0, eq));
        std::string target = eq == std::string::npos ? "" : Trim(t.substr(eq + 1));
        // A line without '=' leaves both names empty, and a second '=' stays in the target.
        // ValidKey refuses both cases.
        if (!ValidKey(name) || !ValidKey(target)) {
            // The first bad line is the one remembered. Reading goes on, so good lines after it
            // still work, and a name given twice keeps its last target.
            if (aliasError_.empty())
                aliasError_ = file.string() + " line " + std::to_string(number) +
                              ": expected KEY = KEY, both plain relative names";
            continue;
        }
        (*aliases_)[name] = target;
    }
    return *aliases_;
}

std::optional<std::string> ArtLibrary::DrawnAs(const std::string& key, std::string* error) const {
    std::string current = key;
    // Up to eight aliases can be followed, since the key reached by the eighth is still tested on
    // the ninth pass. A circle such as a = b, b = a uses up the passes and ends in the error
    // below.
    for (int hops = 0; hops <= kMaxAliasHops; ++hops) {
        // A bad key is handed back unchanged for DrawingFile to report. Testing it first also
        // keeps it away from the file system.
        if (!ValidKey(current) || HasOwnDrawing(current)) return current;
        const auto& aliases = Aliases();
        auto it = aliases.find(current);
        if (it == aliases.end()) return current;
        current = it->second;
    }
    if (error) *error = "the aliases of '" + key + "' go round in a circle or run too deep";
    return std::nullopt;
}

std::string ArtLibrary::AliasNote(const std::string& requested, const std::string& key) const {
    std::string note;
    if (requested != key) note = " ('" + requested + "' is an alias of '" + key + "')";
    // Called for its side effect: the aliases file must have been read before aliasError_ means
    // anything.
    Aliases();
    if (!aliasError_.empty()) note += "; " + aliasError_;
    return note;
}

std::optional<fs::path> ArtLibrary::DrawingFile(const std::string& requested,
                                                std::string* error) const {
    // On failure DrawnAs has already filled in `error`, so it is passed on untouched.
    auto drawnAs = DrawnAs(requested, error);
    if (!drawnAs) return std::nullopt;
    const std::string& key = *drawnAs;
    auto fail = [&](const std::string& why) -> std::optional<fs::path> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!ValidKey(key)) return fail("the key is not a plain relative name");
    fs::path own = artDir_ / (key + ".svg");
    if (fs::is_regular_file(own)) return own;
    if (key.rfind(kThemePrefix, 0) == 0) {
        size_t slash = key.find('/', 7);
        if (slash == std::string::npos || slash + 1 >= key.size())
            return fail("a themed key needs a piece after the theme");
        const std::string theme = key.substr(7, slash - 7);
        // A shared drawing is accepted only for a theme with a palette, so a misspelt theme is
        // reported by name. The theme's own drawing returned earlier, without this test.
        if (!fs::is_regular_file(artDir_ / "palettes" / (theme + ".palette")))
            return fail("no palette for the theme '" + theme + "'");
        fs::path shared = artDir_ / "drawings" / (key.substr(slash + 1) + ".svg");
        if (fs::is_regular_file(shared)) return shared;
        return fail("neither " + own.string() + " nor " + shared.string() + " exists" +
                    AliasNote(requested, key));
    }
    return fail(own.string() + " does not exist" + AliasNote(requested, key));
}

// Reads one palette file and, by calling itself, those it inherits, then resolves each value to a
// hex colour. Bases are read afresh for each palette that names them, as only Palette caches.
std::optional<ArtPalette> ArtLibrary::LoadPalette(const std::string& name, int depth,
                                                  std::string* error) const {
    auto fail = [&](const std::string& why) -> std::optional<ArtPalette> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (depth > kMaxInheritDepth) return fail("palette '" + name + "' inherits in a circle");
    // A slash is valid in a key but not here, which keeps palette files directly inside the
    // palettes folder.
    if (!ValidKey(name) || name.find('/') != std::string::npos)
        return fail("bad palette name '" + name + "'");
    fs::path file = artDir_ / "palettes" / (name + ".palette");
    std::string text;
    if (!ReadFile(file, text)) return fail("cannot read " + file.string());

    ArtPalette palette;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // The file's own colours are held back until the end, so they win over inherited ones wherever
    // the `inherit` line stands.
    std::map<std::string, std::string> own;
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(line);
        // A note must have its own line here. In `gold = #fc0 // warm` the note would become part
        // of the value and fail as an unknown name.
        if (t.empty() || t.rfind("//", 0) == 0) continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            return fail(file.string() + " line " + std::to_string(number) +
                        ": expected NAME = VALUE");
        std::string key = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
        if (key.empty() || value.empty())
            return fail(file.string() + " line " + std::to_string(number) +
                        ": expected NAME = VALUE");
        if (key == "inherit") {
            auto base = LoadPalette(value, depth + 1, error);
            if (!base) return std::nullopt;
            // The base comes back already resolved. If it has accent = gold and gold = #fc0, a
            // palette that redefines gold still inherits accent as #fc0. With several `inherit`
            // lines, later ones win.
            for (auto& [k, v] : base->colours) palette.colours[k] = v;
            continue;
        }
        own[key] = value;
    }
    for (auto& [k, v] : own) palette.colours[k] = v;

    // A value may name another colour; follow the names until a colour is reached.
    for (auto& [k, v] : palette.colours) {
        std::string value = v;
        for (int hops = 0; !IsHexColour(value); ++hops) {
            auto it = palette.colours.find(value);
            // The hop limit ends names that point at each other, such as a = b, b = a.
            if (hops > 16 || it == palette.colours.end())
                return fail(file.string() + ": colour '" + k +
                            "' is neither #rgb, #rrggbb nor a known name");
            value = it->second;
        }
        v = value;
    }
    return palette;
}

const ArtPalette* ArtLibrary::Palette(const std::string& name, std::string* error) const {
    auto it = palettes_.find(name);
    if (it != palettes_.end()) return &it->second;
    auto loaded = LoadPalette(name, 0, error);
    if (!loaded) return nullptr;
    // Map entries don't move when others are added and none are removed, so the pointer stays good
    // as long as the library lives. A failed load isn't stored, so the next call reads the file
    // again.
    return &palettes_.emplace(name, std::move(*loaded)).first->second;
}

std::vector<std::string> ArtLibrary::Themes() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With `ec` given, a missing folder yields an empty list instead of throwing. Directory order
    // is unspecified, hence the sort below.
    for (const auto& e : fs::directory_iterator(artDir_ / "palettes", ec)) {
        if (e.path().extension() != ".palette") continue;
        std::string stem = e.path().stem().string();
        if (stem != "common") out.push_back(stem);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Builds the result apart and moves it into `svg` at the end, so a failure leaves the text
// unchanged. In "x{{a}}y" the marks are at 1 and 4, "a" is looked up, and copying resumes at 6.
bool ArtLibrary::FillColours(std::string& svg, const ArtPalette& palette, std::string* error) {
    std::string out;
    out.reserve(svg.size());
    size_t pos = 0;
    while (true) {
        size_t open = svg.find("{{", pos);
        if (open == std::string::npos) break;
        size_t close = svg.find("}}", open + 2);
        if (close == std::string::npos) {
            if (error) *error = "a colour placeholder is not closed with }}";
            return false;
        }
        std::string name = Trim(svg.substr(open + 2, close - open - 2));
        auto it = palette.colours.find(name);
        if (it == palette.colours.end()) {
            if (error) *error = "the palette has no colour '" + name + "'";
            return false;
        }
        out.append(svg, pos, open - pos);
        out += it->second;
        pos = close + 2;
    }
    out.append(svg, pos, std::string::npos);
    svg = std::move(out);
    return true;
}

ArtSlice ArtLibrary::SliceOf(const std::string& svg) {
    float view[4], border[4];
    auto viewText = SvgRootAttribute(svg, "viewBox");
    auto sliceText = SvgRootAttribute(svg, "data-slice");
    if (!viewText || !sliceText || !ParseBox(*viewText, view)) return {};
    std::string t = *sliceText;
    std::replace(t.begin(), t.end(), ',', ' ');
    std::istringstream in(t);
    // Zero is a valid border here, unlike a box's size, so these numbers don't go through
    // ParseBox.
    for (float& b : border)
        if (!(in >> b) || b < 0) return {};
    if (border[0] + border[2] >= view[2] || border[1] + border[3] >= view[3]) return {};
    // With a 40 by 20 view, borders "10 5 10 5" give 0.25 on each side. "20 5 20 5" leaves no
    // middle, as 20 + 20 reaches 40, and was refused above.
    return {border[0] / view[2], border[1] / view[3], border[2] / view[2], border[3] / view[3]};
}

ArtBleed ArtLibrary::BleedOf(const std::string& svg) {
    float view[4], frame[4];
    auto viewText = SvgRootAttribute(svg, "viewBox");
    auto frameText = SvgRootAttribute(svg, "data-frame");
    if (!viewText || !frameText || !ParseBox(*viewText, view) || !ParseBox(*frameText, frame))
        return {};
    // SVG's y grows downwards: the top margin is between the view's top and the frame's top.
    return {(frame[0] - view[0]) / frame[2], (frame[1] - view[1]) / frame[3],
            (view[0] + view[2] - frame[0] - frame[2]) / frame[2],
            (view[1] + view[3] - frame[1] - frame[3]) / frame[3]};
}

std::optional<ArtDrawing> ArtLibrary::Resolve(const std::string& requested,
                                              std::string* error) const {
    auto file = DrawingFile(requested, error);
    if (!file) return std::nullopt;
    // An alias is coloured as the key it names: a theme's piece keeps its theme's palette.
    const std::string key = DrawnAs(requested).value_or(requested);
    ArtDrawing drawing;
    drawing.file = *file;
    if (!ReadFile(*file, drawing.svg)) {
        if (error) *error = "cannot read " + file->string();
        return std::nullopt;
    }
    // A drawing without placeholders needs no palette, so none is loaded and its name stays empty.
    if (drawing.svg.find("{{") != std::string::npos) {
        drawing.palette = PaletteFor(key);
        // Kept apart from `error` so that the file and palette names can be put around the reason.
        std::string why;
        const ArtPalette* palette = Palette(drawing.palette, &why);
        if (!palette) {
            if (error) *error = why;
            return std::nullopt;
        }
        if (!FillColours(drawing.svg, *palette, &why)) {
            if (error) *error = file->string() + ": " + why + " (palette " + drawing.palette + ")";
            return std::nullopt;
        }
    }
    drawing.bleed = BleedOf(drawing.svg);
    drawing.slice = SliceOf(drawing.svg);
    // Without a usable viewBox the drawing is still returned, with width and height left at 0.
    float view[4];
    if (auto viewText = SvgRootAttribute(drawing.svg, "viewBox");
        viewText && ParseBox(*viewText, view)) {
        drawing.width = view[2];
        drawing.height = view[3];
    }
    return drawing;
}

}  // namespace engine::sdl
