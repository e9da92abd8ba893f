#pragma once
// Numbers to decimal text and back, exactly, without the C library: its
// printf and strtod bring a third of a small program, and its rounding
// differs between runtimes.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The decimal text of n, padded with zeros after any sign to at least width
// characters, as printf's "%0*lld" writes it: (7, 2) is "07", (-5, 3) "-05".
std::string decimalText(std::int64_t n, int width = 0);

// More digits than a midpoint between two doubles can have (767), so the
// digits beyond this many only tell whether the value lies above the cut.
constexpr std::size_t kMaxValueDigits = 800;

// The double nearest to digits × 10^exponent, a tie going to the even one:
// what a correct strtod reads from "<digits>e<exponent>". digits holds only
// '0' to '9', as many as wanted. A value too large for a double gives
// +infinity, one too small 0.
double decimalValue(std::string_view digits, std::int64_t exponent);

// |v| rounded to count significant digits (1 to 17), a tie going to the even
// last digit, as printf's "%.<count-1>e" writes it: digits holds exactly
// count digits, the first one not 0, and |v| ≈ d1.d2d3… × 10^exponent.
// v must be finite and not 0.
struct SignificantDigits {
    std::string digits;
    int exponent = 0; // the power of ten of the first digit
};
SignificantDigits significantDigits(double v, int count);

} // namespace platform
