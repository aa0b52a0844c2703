// Reading and querying the colour table of level images.
#include "puzzle/Palette.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace puzzle {

namespace {

// The result is a view into the caller's text and lasts only as long as that text. A carriage
// return is dropped at the back, so files with Windows line ends parse like the others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Empty fields are kept: "a,,b" gives three fields and "a," gives two. FromCsv relies on this when
// it counts fields to notice a missing or extra value.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t from = 0;
    while (true) {
        const size_t comma = line.find(',', from);
        // On the last field comma is npos, so the count is huge and substr cuts it down to the
        // rest of the line.
        fields.push_back(Trim(line.substr(from, comma - from)));
        if (comma == std::string_view::npos) return fields;
        from = comma + 1;
    }
}

std::optional<uint8_t> ParseChannel(std::string_view field) {
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end test rejects trailing text: "12x" parses as 12 but stops at the x. An empty field
    // fails through ec, while "-1" and "256" parse and then fail the range test, so the cast below
    // never wraps.
    if (ec != std::errc() || end != field.data() + field.size() || value < 0 || value > 255) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

PaletteLoad Fail(std::string error) {
    return PaletteLoad{std::nullopt, std::move(error)};
}

std::string AtLine(int line) {
    return "palette line " + std::to_string(line) + ": ";
}

}  // namespace

std::string ToString(Rgba c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

PaletteLoad Palette::FromCsv(std::string_view text) {
    // Editors on some systems put a byte-order mark in front of the header.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Palette palette;
    // The line each kind was listed on, or 0 while it has not been seen. Line numbers start at 1,
    // so 0 is free for that.
    int kindLine[kKindCount] = {};
    bool headerSeen = false;
    int lineNumber = 0;
    size_t from = 0;
    // The last line leaves from at text.size() + 1, which ends the loop. Empty text still makes
    // one pass as a blank line, and the missing header is reported after the loop.
    while (from <= text.size()) {
        size_t newline = text.find('\n', from);
        if (newline == std::string_view::npos) newline = text.size();
        const std::string_view line = Trim(text.substr(from, newline - from));
        from = newline + 1;
        // Blank lines count too, so the numbers in errors match what an editor shows.
        ++lineNumber;
        if (line.empty()) continue;

        const std::vector<std::string_view> fields = SplitFields(line);
        if (!headerSeen) {
            if (!(fields.size() == 5 && fields[0] == "kind" && fields[1] == "r" &&
                  fields[2] == "g" && fields[3] == "b" && fields[4] == "a")) {
                return Fail(AtLine(lineNumber) + "expected the header \"kind,r,g,b,a\", found \"" +
                            std::string(line) + "\"");
            }
            headerSeen = true;
            continue;
        }
        if (fields.size() != 5) {
            return Fail(AtLine(lineNumber) + "expected 5 fields (kind,r,g,b,a), found " +
                        std::to_string(fields.size()));
        }
        const std::optional<Kind> kind = KindFromName(fields[0]);
        if (!kind) {
            return Fail(AtLine(lineNumber) + "unknown kind \"" + std::string(fields[0]) + "\"");
        }
        Rgba colour;
        uint8_t* channels[4] = {&colour.r, &colour.g, &colour.b, &colour.a};
        for (int i = 0; i < 4; ++i) {
            const std::optional<uint8_t> value = ParseChannel(fields[i + 1]);
            if (!value) {
                return Fail(AtLine(lineNumber) + "\"" + std::string(fields[i + 1]) +
                            "\" is not a colour value from 0 to 255");
            }
            *channels[i] = *value;
        }
        const size_t k = static_cast<size_t>(*kind);
        if (kindLine[k] != 0) {
            return Fail(AtLine(lineNumber) + "kind \"" + std::string(fields[0]) +
                        "\" is already listed on line " + std::to_string(kindLine[k]));
        }
        // All four channels are compared, so two kinds may share r, g and b if their alpha
        // differs.
        for (const PaletteEntry& entry : palette.entries_) {
            if (entry.colour == colour) {
                return Fail(AtLine(lineNumber) + "colour " + ToString(colour) +
                            " is already used by \"" + std::string(KindName(entry.kind)) +
                            "\" on line " +
                            std::to_string(kindLine[static_cast<size_t>(entry.kind)]));
            }
        }
        // Nothing is stored until both duplicate checks have passed, which keeps entries_ and
        // colours_ in agreement.
        kindLine[k] = lineNumber;
        palette.entries_.push_back({*kind, colour});
        palette.colours_[k] = colour;
    }
    if (!headerSeen) return Fail("palette is empty: expected the header \"kind,r,g,b,a\"");
    // ColorOf reads colours_ without a check, so a kind left out would silently come back as
    // 0,0,0,0. Such a palette is refused here.
    for (Kind kind : kAllKinds) {
        if (kindLine[static_cast<size_t>(kind)] == 0) {
            return Fail("palette has no line for kind \"" + std::string(KindName(kind)) + "\"");
        }
    }
    return PaletteLoad{std::move(palette), {}};
}

PaletteLoad Palette::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path + ": cannot open the palette file");
    std::ostringstream text;
    text << in.rdbuf();
    PaletteLoad load = FromCsv(text.str());
    if (!load.palette) load.error = path + ": " + load.error;
    return load;
}

// The match is exact, with no nearest colour. FromCsv lets no colour in twice, so the first hit is
// the only one.
std::optional<Kind> Palette::KindOf(Rgba colour) const {
    for (const PaletteEntry& entry : entries_) {
        if (entry.colour == colour) return entry.kind;
    }
    return std::nullopt;
}

}  // namespace puzzle
