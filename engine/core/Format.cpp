// Number formatting from the exact decimal digits of a value, rounded as a float prints.
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// value = 0.d1 d2 d3 ... x 10^scale; no digits means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

constexpr int kFloatDigits = 7;

// Sixty digits are plenty: a double that is not itself a tie lies further from every
// 7-digit tie than the 60th digit can reach, so the digit after the cut decides correctly.
Decimal ExactDigits(double v) {
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0) return d;
    char text[96];
    std::snprintf(text, sizeof text, "%.60e", std::fabs(v));
    // "d.ddd...e+XX"
    d.digits.push_back(text[0]);
    const char* p = text + 2;
    while (*p && *p != 'e') d.digits.push_back(*p++);
    d.scale = std::atoi(p + 1) + 1;
    return d;
}

void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

// Keeps `count` digits from the front, halves away from zero.
void RoundDigits(Decimal& d, int count) {
    if (count < 0) {
        d.digits.clear();
        StripTrailingZeros(d);
        return;
    }
    if (static_cast<int>(d.digits.size()) <= count) {
        StripTrailingZeros(d);
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
    d.digits.resize(static_cast<std::size_t>(count));
    if (up && count == 0) {
        d.digits = "1";
        ++d.scale;
    } else if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.scale;
        }
    }
    StripTrailingZeros(d);
}

Decimal AsFloatPrints(double v) {
    Decimal d = ExactDigits(v);
    RoundDigits(d, kFloatDigits);
    return d;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

std::string Digits(int count, long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", count, value);
    return text;
}

}  // namespace

std::string FormatInt(long long v) {
    return std::to_string(v);
}

std::string FormatFloat(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    const Decimal d = AsFloatPrints(v);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    if (d.scale > kFloatDigits || d.scale < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        const int exponent = d.scale - 1;
        out += exponent < 0 ? "E-" : "E+";
        out += Digits(2, std::abs(exponent));
        return out;
    }
    if (d.scale <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-d.scale), '0') + d.digits;
        return out;
    }
    const auto intDigits = static_cast<std::size_t>(d.scale);
    if (d.digits.size() <= intDigits) {
        out += d.digits + std::string(intDigits - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, intDigits) + "." + d.digits.substr(intDigits);
    }
    return out;
}

std::string FormatFixed(double v, int decimals) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (decimals < 0) decimals = 0;
    if (decimals > 99) decimals = 99;
    Decimal d = AsFloatPrints(v);
    RoundDigits(d, d.scale + decimals);
    std::string out = d.negative ? "-" : "";
    // Integer part.
    if (d.scale <= 0) {
        out += "0";
    } else {
        for (int i = 0; i < d.scale; ++i) {
            out +=
                i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
        }
    }
    if (decimals == 0) return out;
    out += ".";
    for (int i = 0; i < decimals; ++i) {
        const int index = d.scale + i;
        out += index >= 0 && index < static_cast<int>(d.digits.size())
                   ? d.digits[static_cast<std::size_t>(index)]
                   : '0';
    }
    return out;
}

std::string Pad2(int v) {
    const long long wide = v;
    return wide < 0 ? "-" + Digits(2, -wide) : Digits(2, wide);
}

namespace {
// Whole seconds, truncated toward zero; spans past a thousand years are not times the game
// shows and are clamped rather than overflowing.
long long WholeSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    constexpr double kLimit = 1e13;
    if (seconds > kLimit) seconds = kLimit;
    if (seconds < -kLimit) seconds = -kLimit;
    return static_cast<long long>(std::trunc(seconds));
}
}  // namespace

std::string FormatTimeSpan(double seconds) {
    const long long whole = WholeSeconds(seconds);
    const long long total = whole < 0 ? -whole : whole;
    return (whole < 0 ? "-" : "") + Digits(2, total / 3600) + ":" + Digits(2, total / 60 % 60) +
           ":" + Digits(2, total % 60);
}

std::string FormatPlayTime(double seconds) {
    long long total = WholeSeconds(seconds);
    if (total < 0) total = 0;
    if (total < 3600) return Digits(2, total / 60) + ":" + Digits(2, total % 60);
    return Digits(2, total / 3600) + ":" + Digits(2, total / 60 % 60);
}

long long RoundToEven(double v) {
    if (std::isnan(v)) return 0;
    // Written out rather than left to nearbyint, whose result follows the rounding mode.
    const double floor = std::floor(v);
    const double fraction = v - floor;
    double result = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0)) result = floor + 1;
    constexpr double kLimit = 9.2e18;
    if (result > kLimit) return static_cast<long long>(kLimit);
    if (result < -kLimit) return static_cast<long long>(-kLimit);
    return static_cast<long long>(result);
}

}  // namespace engine
