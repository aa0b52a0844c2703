// Small vector and colour value types used by every engine module and the game.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Provides plain value types for points, directions and colours, along with interpolation between
// them. Operations return new values, apart from +=, which changes its left side. A Vector2 turns
// into a Vector3 implicitly with z = 0, while the way back has to be asked for with xy(). The ==
// operators compare floats exactly, so results of arithmetic may differ by rounding; Color::Same
// offers a tolerant comparison. Interpolation holds t within 0 to 1 and so never runs past either
// end.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 zero() { return {0, 0}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // Deliberately not explicit, so a Vector2 can be passed wherever a Vector3 is expected.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    // Multiplies axis by axis; Transform uses it to apply and combine scales.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Unclamped-safe linear interpolation with t clamped to [0, 1], as fades expect.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};

// RGBA colour with float channels 0..1.
struct Color {
    // A default colour is opaque white, unlike the vectors, which start at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha is blended like the other channels: halfway from white() to clear() is 0.5 in all
        // four.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    // Colours count as equal when the squared distance of the four channels is below 1e-10,
    // which for 8-bit channels means exactly equal.
    static bool Same(Color p, Color q) {
        float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
        // One 8-bit step is 1/255, whose square is about 1.5e-5, far above the limit; a difference
        // of 0.000001 in one channel squares to 1e-12 and passes as equal.
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
};

// With a = 10 and b = 20, t = 0.25 gives 12.5 and t = 3 gives 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace engine
