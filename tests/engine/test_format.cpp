// Tests of the number texts: tables of values and the text the game shows for each.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Format.h"

namespace engine {
namespace {

// A float put in `value` is widened to double and keeps its rounding error, so the tables can tell
// the float 0.1 from the double 0.1.
struct FloatCase {
    double value;
    const char* text;
};

// The value is rounded to seven significant digits and loses its trailing zeros. The form with an
// exponent begins at 1E+07 and again below 0.0001. The choice is made after rounding, which is why
// 9999999.5 becomes "1E+07" and not "10000000".
TEST(Format, FloatsPrintInShortestGeneralFormWithSevenDigits) {
    const FloatCase cases[] = {
        {12.5, "12.5"},
        {20.0, "20"},
        {8.75, "8.75"},
        {0.1, "0.1"},
        {static_cast<float>(0.1), "0.1"},  // 0.100000001490116 as a float
        {static_cast<float>(1.0 / 3), "0.3333333"},
        {static_cast<float>(2.0 / 3), "0.6666667"},
        {static_cast<float>(100.0 / 3), "33.33333"},
        {1234567.0, "1234567"},
        {1234567.5, "1234568"},  // the eighth digit is a half: away from zero
        {9999999.5, "1E+07"},    // rounding carries into a new digit
        {10000000.0, "1E+07"},
        {12345678.0, "1.234568E+07"},
        {1e21, "1E+21"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {0.000015, "1.5E-05"},
        {-2.5, "-2.5"},
        {-1e-7, "-1E-07"},
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {static_cast<float>(3700.25), "3700.25"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.value;
}

TEST(Format, NonFiniteFloatsHaveNames) {
    EXPECT_EQ(FormatFloat(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(FormatFloat(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(FormatFloat(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 1), "NaN");
}

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

// Rounding happens twice: to seven significant digits, then to the decimals asked for. The float
// 1.05 is really 1.04999995; the first step makes it 1.050000 and the second 1.1, where a single
// step would give 1.0. Likewise 123456.789 first becomes 123456.8, and the second decimal is
// filled with a zero.
TEST(Format, FixedDecimalsRoundHalvesAwayFromZeroAfterTheFloatDigits) {
    const FixedCase cases[] = {
        {12.5, 1, "12.5"},
        {3.0, 1, "3.0"},
        {0.0, 1, "0.0"},
        {100.0, 1, "100.0"},
        {0.25, 1, "0.3"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.05, 1, "0.1"},
        {static_cast<float>(1.05), 1, "1.1"},  // 1.04999995 as a float, 1.050000 in 7 digits
        {1.0 / 380 * 100, 1, "0.3"},           // one level of 380 won
        {static_cast<float>(10.0 / 380 * 100), 1, "2.6"},
        {99.96, 1, "100.0"},
        {-0.04, 1, "0.0"},  // no sign on a value that rounds to zero
        {-1.25, 1, "-1.3"},
        {0.006, 2, "0.01"},
        {0.0004, 2, "0.00"},
        {static_cast<float>(1.0 / 60), 4, "0.0167"},  // a frame time in "0.0000"
        {0.00005, 4, "0.0001"},
        {123456.789, 2, "123456.80"},  // only 7 digits of a float are significant
        {1e10, 1, "10000000000.0"},
        {7.0, 3, "7.000"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    }
}

TEST(Format, IntsAndTwoDigitFields) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(25), "25");
    EXPECT_EQ(FormatInt(-3), "-3");
    // The smallest value has no positive counterpart in its type, so writing a minus sign and then
    // the negated number would overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(Pad2(0), "00");
    EXPECT_EQ(Pad2(5), "05");
    EXPECT_EQ(Pad2(59), "59");
    // Two digits are a minimum, not a limit: longer numbers are not cut.
    EXPECT_EQ(Pad2(123), "123");
    // The sign is not counted as one of the two digits.
    EXPECT_EQ(Pad2(-5), "-05");
    EXPECT_EQ(Pad2(std::numeric_limits<int>::min()), "-2147483648");
}

// Hours do not roll over into days: 90000 / 3600 is 25. A negative span is cut towards zero and
// gets one sign in front, so -3725 is 3725 = 1 * 3600 + 2 * 60 + 5 with a minus. NaN shows as zero
// time.
TEST(Format, TimeSpansShowWholeSecondsAsHoursMinutesSeconds) {
    const FloatCase cases[] = {
        {0, "00:00:00"},        {18189, "05:03:09"},
        {18189.99, "05:03:09"},  // whole seconds are truncated, not rounded
        {59.999, "00:00:59"},   {86399, "23:59:59"},
        {90000, "25:00:00"},    {-5.5, "-00:00:05"},
        {-3725, "-01:02:05"},   {std::numeric_limits<double>::quiet_NaN(), "00:00:00"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(FormatTimeSpan(c.value), c.text) << c.value;
}

// The same two fields change meaning at 3600 s. 425 is 7 * 60 + 5, shown as "07:05", while 8159 is
// 2 h 15 min 59 s, shown as "02:15" with the seconds dropped. Negative times show as zero.
TEST(Format, PlayTimeShowsMinutesSecondsUnderAnHourThenHoursMinutes) {
    const FloatCase cases[] = {
        {0, "00:00"},    {425, "07:05"},  {425.9, "07:05"},   {3599, "59:59"},
        {3600, "01:00"}, {8159, "02:15"}, {360000, "100:00"}, {-4, "00:00"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(FormatPlayTime(c.value), c.text) << c.value;
}

// Only exact halves go to the even side: 3700.5 falls to 3700 and 3701.5 rises to 3702. Anything
// off the half, such as 2.5001, goes to the nearest whole number.
TEST(Format, RoundToEvenSendsHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        long long rounded;
    } cases[] = {
        {2.5, 2},    {3.5, 4},       {-2.5, -2},     {-3.5, -4},   {2.4999, 2},
        {2.5001, 3}, {3700.5, 3700}, {3701.5, 3702}, {125.4, 125}, {0.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundToEven(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace engine
