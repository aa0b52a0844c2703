// The colour table of level images: one RGBA colour per square kind, read from a CSV file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/Kind.h"

namespace puzzle {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// "r,g,b,a", the way errors and tools write a colour.
std::string ToString(Rgba colour);

struct PaletteEntry {
    Kind kind;
    Rgba colour;
};

struct PaletteLoad;

// Lists every kind exactly once and every colour exactly once, so a colour names one kind and
// a kind writes back as one colour.
class Palette {
public:
    // Text: the header line "kind,r,g,b,a", then one line "name,r,g,b,a" per kind with 8-bit
    // values. Blank lines are ignored. Errors name the line they refer to.
    static PaletteLoad FromCsv(std::string_view text);
    // As FromCsv; errors start with the path.
    static PaletteLoad FromFile(const std::string& path);

    std::optional<Kind> KindOf(Rgba colour) const;
    Rgba ColorOf(Kind kind) const { return colours_[static_cast<size_t>(kind)]; }
    // In file order.
    const std::vector<PaletteEntry>& Entries() const { return entries_; }

private:
    Palette() = default;

    std::vector<PaletteEntry> entries_;
    Rgba colours_[kKindCount] = {};
};

struct PaletteLoad {
    std::optional<Palette> palette;
    std::string error;  // empty when palette is set
};

}  // namespace puzzle
