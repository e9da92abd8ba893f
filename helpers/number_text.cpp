#include "helpers/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/ascii.h"
#include "platform/number_text.h"

namespace helpers {
namespace {

// Enough digits to round any double right; past them a non-zero digit only
// says the value lies above the cut, and a '1' after the kept ones says so.
constexpr std::size_t kKeptDigits = platform::kMaxValueDigits;
// Written exponents saturate far beyond any text's length, so that digits
// before or after the point can still move them back into range.
constexpr std::int64_t kWrittenExponentLimit = 100000000000000000;
// Far beyond what a double can hold.
constexpr std::int64_t kExponentLimit = 100000;
constexpr std::uint64_t kRadixLimit = 0xFFFFFFFFu;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
using platform::lowerAscii;

int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads a text while skipping blanks wherever they stand, as the BASIC reader does.
class Cursor {
public:
    explicit Cursor(const std::string& s) : s_(s) {}
    char peek() {
        while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    void next() { ++i_; }

private:
    const std::string& s_;
    std::size_t i_ = 0;
};

double radixNumber(Cursor& c, int base) {
    std::uint64_t v = 0;
    for (;;) {
        const int d = digitValue(c.peek());
        if (d < 0 || d >= base) break;
        c.next();
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (v > kRadixLimit) v = kRadixLimit;
    }
    return static_cast<double>(v);
}

double decimalNumber(Cursor& c) {
    bool negative = false;
    char ch = c.peek();
    if (ch == '+' || ch == '-') {
        negative = ch == '-';
        c.next();
    }
    std::string digits;         // significant digits, leading zeros dropped
    std::int64_t pointPos = 0;  // value = 0.<all significant digits> * 10^pointPos
    bool any = false;
    bool beyondCut = false;
    const auto keep = [&](char d) {
        if (digits.size() < kKeptDigits) digits += d;
        else if (d != '0') beyondCut = true;
    };
    while (isDigit(ch = c.peek())) {
        c.next();
        any = true;
        if (digits.empty() && ch == '0') continue;
        keep(ch);
        ++pointPos;
    }
    if (ch == '.') {
        c.next();
        while (isDigit(ch = c.peek())) {
            c.next();
            any = true;
            if (digits.empty() && ch == '0') {
                --pointPos;
                continue;
            }
            keep(ch);
        }
    }
    if (!any) return 0.0;
    std::int64_t exponent = 0;
    ch = lowerAscii(ch);
    if (ch == 'e' || ch == 'd') {
        c.next();
        bool expNegative = false;
        ch = c.peek();
        if (ch == '+' || ch == '-') {
            expNegative = ch == '-';
            c.next();
        }
        while (isDigit(ch = c.peek())) {
            c.next();
            if (exponent < kWrittenExponentLimit) exponent = exponent * 10 + (ch - '0');
        }
        if (expNegative) exponent = -exponent;
    }
    if (digits.empty()) return 0.0;
    if (beyondCut) digits += '1';
    std::int64_t scale = pointPos + exponent - static_cast<std::int64_t>(digits.size());
    if (scale > kExponentLimit) scale = kExponentLimit;
    if (scale < -kExponentLimit) scale = -kExponentLimit;
    double v = platform::decimalValue(digits, scale);
    if (!(v <= DBL_MAX)) v = DBL_MAX;
    return negative ? -v : v;
}

} // namespace

double val(const std::string& text) {
    Cursor c(text);
    if (c.peek() != '&') return decimalNumber(c);
    c.next();
    const char kind = lowerAscii(c.peek());
    if (kind == 'h') {
        c.next();
        return radixNumber(c, 16);
    }
    if (kind == 'o') c.next();
    return radixNumber(c, 8);
}

int intVal(const std::string& text) {
    const double v = val(text);
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

std::string numberText(double v) {
    if (std::isnan(v) || v == 0.0) return "0";
    if (v > DBL_MAX) v = DBL_MAX;
    if (v < -DBL_MAX) v = -DBL_MAX;

    auto [mantissa, exponent] = platform::significantDigits(v, 15);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    std::string out = v < 0 ? "-" : "";
    const auto digits = static_cast<long>(mantissa.size());
    if (exponent >= 15 || exponent < -5) {
        out += mantissa[0];
        if (digits > 1) out += "." + mantissa.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        out += platform::decimalText(exponent < 0 ? -exponent : exponent);
    } else if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent + 1);
        if (mantissa.size() <= intDigits) {
            out += mantissa + std::string(intDigits - mantissa.size(), '0');
        } else {
            out += mantissa.substr(0, intDigits) + "." + mantissa.substr(intDigits);
        }
    } else {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    return out;
}

} // namespace helpers
