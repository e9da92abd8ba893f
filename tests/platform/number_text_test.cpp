/*
 * Checks the decimal conversions: decimalText against printf's zero-padded integers, decimalValue
 * (a digit string times a power of ten) for rounding to the nearest double with ties to even, and
 * significantDigits against the digits printf prints in %e form. Hand-written tables cover ties,
 * range ends and overflow. Seeded random doubles then compare both directions with the C library,
 * so every run uses the same inputs.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::decimalText;
using platform::decimalValue;
using platform::significantDigits;

// The expected result for decimal values past the largest double, and a value randomDouble
// rejects.
const double kInf = std::numeric_limits<double>::infinity();

TEST(DecimalText, WritesLikePrintfWithZeroPadding) {
    struct Case {
        std::int64_t n;
        int width;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, 0, "0"},        {7, 2, "07"},       {59, 2, "59"},     {123, 2, "123"},
        {-5, 3, "-05"},     {-5, 4, "-005"},    {-12, 2, "-12"},   {2026, 4, "2026"},
        {100, 4, "0100"},   {0, 4, "0000"},     {4294967296, 0, "4294967296"},
        {INT64_MAX, 0, "9223372036854775807"},  {INT64_MIN, 0, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        char want[40];
        // %0* takes the width from the arguments, so each row is also checked against printf
        // itself; e.g. -5 at width 3 gives "-05", because the sign counts toward the width.
        std::snprintf(want, sizeof want, "%0*" PRId64, c.width, c.n);
        EXPECT_EQ(decimalText(c.n, c.width), c.text) << c.n << " width " << c.width;
        EXPECT_EQ(std::string(want), c.text) << "the table itself";
    }
}

// The cases where a reader most easily rounds wrong: ties, the ends of the
// subnormal and normal ranges, and overflow.
TEST(DecimalValue, RoundsToTheNearestDoubleTiesToEven) {
    // The exact midpoint 9007199254740993, then 790 zeros and a final 1. Scaled by 10^-791, the
    // value sits just above the tie, so it must round up to ...994 rather than to the even ...992;
    // a reader that looked at fewer digits would see a tie.
    const std::string kTieThenOneFarDown = "9007199254740993" + std::string(790, '0') + "1";
    struct Case {
        const char* digits;
        std::int64_t exponent;
        double expected;
    };
    // Each row means digits × 10^exponent; e.g. {"25", -1} is 2.5. 2^53+1 = 9007199254740993 is
    // the first integer a double cannot hold, so it and ...995 are exact ties between two
    // neighbours.
    const std::vector<Case> cases = {
        {"0", 0, 0.0},
        {"000", 99999, 0.0},
        {"1", 0, 1.0},
        {"25", -1, 2.5},
        {"1", -1, 0.1},
        {"3", -1, 0.3},
        {"9007199254740993", 0, 9007199254740992.0}, // tie, down to even
        {"9007199254740995", 0, 9007199254740996.0}, // tie, up to even
        {"90071992547409930000000000000000000001", -22, 9007199254740994.0},
        {"17976931348623157", 292, DBL_MAX},
        {"17976931348623158", 292, DBL_MAX},
        {"1797693134862315807937289714053034150799", 269, DBL_MAX},
        {"1797693134862315807937289714053034150800", 269, kInf}, // past the midpoint to 2^1024
        {"1", 310, kInf},
        {"1", 99999, kInf},
        {"22250738585072014", -324, DBL_MIN},
        {"49406564584124654", -340, std::numeric_limits<double>::denorm_min()},
        {"24703282292062328", -340, std::numeric_limits<double>::denorm_min()},
        {"24703282292062327", -340, 0.0},
        {"1", -325, 0.0},
        {"1", -99999, 0.0},
        {"123456789012345678901234567890123456789012345", -44, 1.2345678901234567},
        // A midpoint of 47 digits, and one digit past it far down the text.
        {"11417981541647680316116887983825362587765178368", 0, 0x1p153},
        {"1141798154164768031611688798382536258776517836800000000001", -11, 0x1.0000000000001p153},
        {kTieThenOneFarDown.c_str(), -791, 9007199254740994.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalValue(c.digits, c.exponent), c.expected) << c.digits << "e" << c.exponent;
    }
}

TEST(SignificantDigits, RoundsLikePrintfTiesToEven) {
    struct Case {
        double v;
        int count;
        const char* digits;
        int exponent;
    };
    // The result holds count digits and the decimal exponent of the first digit, as %.*e prints
    // them; e.g. 9.5 to one digit rounds to 10, which gives "1" with exponent 1.
    const std::vector<Case> cases = {
        {1, 15, "100000000000000", 0},
        {-2.5, 1, "2", 0},  // tie, to even
        {3.5, 1, "4", 0},   // tie, to even
        {0.1, 17, "10000000000000001", -1},
        {9.5, 1, "1", 1},   // carries into a new digit
        {1000000000000005.0, 15, "100000000000000", 15},
        {1000000000000015.0, 15, "100000000000002", 15},
        {DBL_MAX, 15, "179769313486232", 308},
        {std::numeric_limits<double>::denorm_min(), 15, "494065645841247", -324},
        {DBL_MIN, 17, "22250738585072014", -308},
    };
    for (const auto& c : cases) {
        const auto got = significantDigits(c.v, c.count);
        EXPECT_EQ(got.digits, c.digits) << c.v;
        EXPECT_EQ(got.exponent, c.exponent) << c.v;
    }
}

// Random doubles of every magnitude against the C library, which reads and
// writes them exactly on the systems the tests run on.
double randomDouble(std::mt19937_64& rng) {
    for (;;) {
        // Reinterpreting 64 random bits reaches every exponent, subnormals included; v != v holds
        // only for NaN.
        const double v = std::bit_cast<double>(rng());
        if (v == v && v != kInf && v != -kInf && v != 0) return v;
    }
}

TEST(NumberTextAgainstTheCLibrary, SignificantDigitsMatchPrintf) {
    std::mt19937_64 rng(20261212);
    for (int i = 0; i < 4000; ++i) {
        const double v = randomDouble(rng);
        const int count = 1 + i % 17;
        char buf[64];
        // Precision count-1 in %e prints count significant digits. The loop keeps the digits
        // before 'e', dropping sign and point, and atoi reads the exponent after it.
        std::snprintf(buf, sizeof buf, "%.*e", count - 1, v);
        std::string want;
        const char* p = buf;
        for (; *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') want += *p;
        const auto got = significantDigits(v, count);
        ASSERT_EQ(got.digits, want) << buf;
        ASSERT_EQ(got.exponent, std::atoi(p + 1)) << buf;
    }
}

TEST(NumberTextAgainstTheCLibrary, DecimalValueMatchesStrtod) {
    std::mt19937_64 rng(1212);
    for (int i = 0; i < 4000; ++i) {
        std::string digits;
        std::int64_t exponent = 0;
        if (i % 2) {
            // The shortest exact text of a random double reads back as itself.
            const double v = std::abs(randomDouble(rng));
            const auto d = significantDigits(v, 17);
            digits = d.digits;
            // With 17 digits and first-digit exponent e, the value is digits × 10^(e−16); e.g. 0.1
            // gives "10000000000000001" and -1, so the exponent is -17. Seventeen significant
            // digits always identify a double, so the round trip must be exact.
            exponent = d.exponent - 16;
            ASSERT_EQ(decimalValue(digits, exponent), v) << digits << "e" << exponent;
        } else {
            // Random strings of up to kMaxValueDigits digits, with exponents from -370 to 329,
            // reach past both ends of the double range.
            const auto length = 1 + rng() % platform::kMaxValueDigits;
            for (std::size_t k = 0; k < length; ++k) digits += static_cast<char>('0' + rng() % 10);
            exponent = static_cast<std::int64_t>(rng() % 700) - 370;
        }
        const std::string literal = digits + "e" + std::to_string(exponent);
        ASSERT_EQ(decimalValue(digits, exponent), std::strtod(literal.c_str(), nullptr)) << literal;
    }
}

} // namespace
