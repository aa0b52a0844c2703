// Palette names of the square kinds.
#include "puzzle/Kind.h"

namespace puzzle {

namespace {

// Maps kinds to palette names by array position and back by searching the same names, so the list
// must follow the order of Kind. An unlisted name gives nullopt; matching is exact, including
// case.
constexpr std::array<std::string_view, kKindCount> kNames = {
    "start", "end",     "open",    "water",   "green",   "red",  "key",
    "blank", "secret1", "secret2", "secret3", "secret4", "road", "water_road",
};

}  // namespace

std::string_view KindName(Kind kind) {
    return kNames[static_cast<size_t>(kind)];
}

std::optional<Kind> KindFromName(std::string_view name) {
    for (Kind kind : kAllKinds) {
        if (KindName(kind) == name) return kind;
    }
    return std::nullopt;
}

}  // namespace puzzle
