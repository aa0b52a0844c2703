// Number texts as the game shows them: whole numbers, floats, fixed decimals, clock times.
#pragma once

#include <string>

namespace engine {

// The game's numbers are single-precision floats and print the way such a float prints in
// the invariant culture: at most 7 significant digits (rounded, halves away from zero),
// "." as the decimal separator, no group separators, and no sign on a value that rounds to 0.

std::string FormatInt(long long v);  // plain decimal: 25, -3

// Shortest general form with up to 7 significant digits: 12.5, 20, 8.75, 0.1, 0.0001,
// 1234567; scientific from 10^7 up and below 10^-4: 1E+07, 1.5E-05. NaN, Infinity, -Infinity.
std::string FormatFloat(double v);

// Fixed decimals ("F1", "0.0000" style), after the 7-significant-digit rounding of a float:
// FormatFixed(12.5, 1) = "12.5", FormatFixed(3, 1) = "3.0", FormatFixed(0.25, 1) = "0.3".
std::string FormatFixed(double v, int decimals);

std::string Pad2(int v);  // at least two digits: 5 -> "05", 123 -> "123", -5 -> "-05"

// "hh:mm:ss" of the whole seconds (truncated toward zero); the hours are not folded into
// days, so 30 hours give "30:00:00"; a negative span is "-" and the same form.
std::string FormatTimeSpan(double seconds);

// The profile's time played, of the whole seconds: under an hour "mm:ss" (07:05), from an
// hour on "hh:mm" (02:15 for 2 h 15 min).
std::string FormatPlayTime(double seconds);

// To the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as the
// game rounds seconds played for the cloud copy and the statistics.
long long RoundToEven(double v);

}  // namespace engine
