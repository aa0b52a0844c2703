// Square kinds of a level, their palette names and the questions the rules ask about a kind.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace puzzle {

// Road and WaterRoad only exist on the designer's board: a road drawn into the layout, and
// water lying under that road. The game reads them as Open and Water (see GameKind).
enum class Kind : uint8_t {
    Start,
    End,
    Open,
    Water,
    Green,
    Red,
    Key,
    Blank,
    Secret1,
    Secret2,
    Secret3,
    Secret4,
    Road,
    WaterRoad,
};

inline constexpr int kKindCount = 14;

inline constexpr std::array<Kind, kKindCount> kAllKinds = {
    Kind::Start,   Kind::End,     Kind::Open,  Kind::Water,     Kind::Green,
    Kind::Red,     Kind::Key,     Kind::Blank, Kind::Secret1,   Kind::Secret2,
    Kind::Secret3, Kind::Secret4, Kind::Road,  Kind::WaterRoad,
};

// The name used for the kind in the palette file, e.g. "water_road".
std::string_view KindName(Kind kind);
std::optional<Kind> KindFromName(std::string_view name);

// How the game board reads a designer kind: Road as Open, WaterRoad as Water.
constexpr Kind GameKind(Kind kind) {
    if (kind == Kind::Road) return Kind::Open;
    if (kind == Kind::WaterRoad) return Kind::Water;
    return kind;
}

// Open ground: the kinds that carry the open-ground flag. The road may run over them, and only
// they can be forbidden by a rule square. Start and end never can.
constexpr bool IsOpenGround(Kind kind) {
    switch (GameKind(kind)) {
        case Kind::Open:
        case Kind::Water:
        case Kind::Key:
        case Kind::Blank:
        case Kind::Secret1:
        case Kind::Secret2:
        case Kind::Secret3:
        case Kind::Secret4:
            return true;
        default:
            return false;
    }
}

// A road may step onto open ground and, as its last step, onto the end. It starts on the start
// square and never re-enters it.
constexpr bool IsEnterable(Kind kind) {
    return IsOpenGround(kind) || kind == Kind::End;
}

// A square whose presence forbids some of its neighbours.
constexpr bool IsRuleSquare(Kind kind) {
    const Kind game = GameKind(kind);
    return game == Kind::Water || game == Kind::Green || game == Kind::Red;
}

// 1 to 4 for an open square hiding that secret of its block, 0 otherwise.
constexpr int SecretNumber(Kind kind) {
    switch (kind) {
        case Kind::Secret1:
            return 1;
        case Kind::Secret2:
            return 2;
        case Kind::Secret3:
            return 3;
        case Kind::Secret4:
            return 4;
        default:
            return 0;
    }
}

}  // namespace puzzle
