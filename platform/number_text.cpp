#include "platform/number_text.h"

#include <bit>

namespace platform {
namespace {

// An unsigned integer of up to 4096 bits: the largest one needed is 10^1125
// shifted left by 64 bits (about 3,800 bits).
class Big {
public:
    explicit Big(std::uint64_t v) {
        words_[0] = static_cast<std::uint32_t>(v);
        words_[1] = static_cast<std::uint32_t>(v >> 32);
        used_ = 2;
        trim();
    }

    void multiplyAdd(std::uint32_t factor, std::uint32_t add) {
        std::uint64_t carry = add;
        for (int i = 0; i < used_; ++i) {
            carry += std::uint64_t{words_[i]} * factor;
            words_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry && used_ < kWords) words_[used_++] = static_cast<std::uint32_t>(carry);
    }

    void multiplyByPowerOfTen(std::int64_t n) {
        for (; n >= 9; n -= 9) multiplyAdd(1000000000, 0);
        for (; n > 0; --n) multiplyAdd(10, 0);
    }

    void shiftLeft(int bits) {
        const int whole = bits / 32;
        const int part = bits % 32;
        int top = used_ + whole + 1;
        if (top > kWords) top = kWords;
        for (int i = top - 1; i >= 0; --i) {
            const int from = i - whole;
            const std::uint32_t high = from >= 0 && from < used_ ? words_[from] : 0;
            const std::uint32_t low = from >= 1 && from <= used_ ? words_[from - 1] : 0;
            words_[i] = part ? (high << part) | (low >> (32 - part)) : high;
        }
        used_ = top;
        trim();
    }

    void shiftRightOne() {
        for (int i = 0; i < used_; ++i)
            words_[i] = (words_[i] >> 1) | (i + 1 < used_ ? words_[i + 1] << 31 : 0);
        trim();
    }

    // *this must not be smaller than b.
    void subtract(const Big& b) {
        std::uint32_t borrow = 0;
        for (int i = 0; i < used_; ++i) {
            const std::uint64_t take = std::uint64_t{i < b.used_ ? b.words_[i] : 0} + borrow;
            borrow = words_[i] < take ? 1 : 0;
            words_[i] = static_cast<std::uint32_t>(words_[i] - take);
        }
        trim();
    }

    int bitLength() const { return used_ ? (used_ - 1) * 32 + static_cast<int>(std::bit_width(words_[used_ - 1])) : 0; }

    friend int compare(const Big& a, const Big& b) {
        if (a.used_ != b.used_) return a.used_ < b.used_ ? -1 : 1;
        for (int i = a.used_ - 1; i >= 0; --i)
            if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
        return 0;
    }

private:
    void trim() {
        while (used_ > 0 && words_[used_ - 1] == 0) --used_;
    }

    static constexpr int kWords = 128;
    std::uint32_t words_[kWords] = {};
    int used_ = 0;
};

// a / b, which must be below 2^64; a is left holding the remainder.
std::uint64_t divide(Big& a, const Big& b) {
    Big step = b;
    step.shiftLeft(63);
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        if (compare(a, step) >= 0) {
            a.subtract(step);
            quotient |= std::uint64_t{1} << bit;
        }
        step.shiftRightOne();
    }
    return quotient;
}

// Whether a quotient rounds up, by its remainder: past half, or at half when odd.
bool roundsUp(Big remainder, const Big& divisor, std::uint64_t quotient) {
    remainder.shiftLeft(1);
    const int c = compare(remainder, divisor);
    return c > 0 || (c == 0 && (quotient & 1) != 0);
}

constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
constexpr int kMinExponent = -1074; // of the last bit of the smallest subnormal
constexpr int kMaxExponent = 971;   // of the last bit of the largest double

} // namespace

std::string decimalText(std::int64_t n, int width) {
    char reversed[20];
    int length = 0;
    std::uint64_t u = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    do {
        reversed[length++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    std::string out = n < 0 ? "-" : "";
    for (int i = length + static_cast<int>(out.size()); i < width; ++i) out += '0';
    while (length) out += reversed[--length];
    return out;
}

double decimalValue(std::string_view digits, std::int64_t exponent) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    if (digits.empty()) return 0.0;
    constexpr std::int64_t kFar = std::int64_t{1} << 62;
    if (exponent > kFar) exponent = kFar;
    if (exponent < -kFar) exponent = -kFar;
    // The value lies in [10^(magnitude - 1), 10^magnitude).
    const std::int64_t magnitude = exponent + static_cast<std::int64_t>(digits.size());
    if (magnitude > 310) return std::bit_cast<double>(std::uint64_t{0x7FF} << 52);
    if (magnitude < -324) return 0.0;
    // A non-zero digit past the cut stands for all of them: it keeps the value
    // off a midpoint it only seemed to sit on.
    bool beyondCut = false;
    if (digits.size() > kMaxValueDigits) {
        beyondCut = digits.substr(kMaxValueDigits).find_first_not_of('0') != std::string_view::npos;
        exponent += static_cast<std::int64_t>(digits.size() - kMaxValueDigits);
        digits = digits.substr(0, kMaxValueDigits);
    }

    // value = numerator / denominator, both exact integers.
    Big numerator(0), denominator(1);
    for (char c : digits) numerator.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (beyondCut) {
        numerator.multiplyAdd(10, 1);
        --exponent;
    }
    if (exponent >= 0) numerator.multiplyByPowerOfTen(exponent);
    else denominator.multiplyByPowerOfTen(-exponent);

    // value ≈ mantissa × 2^binary, with the mantissa's 53 bits whole.
    int binary = numerator.bitLength() - denominator.bitLength() - 53;
    if (binary < kMinExponent) binary = kMinExponent;
    for (;;) {
        Big a = numerator, b = denominator;
        if (binary < 0) a.shiftLeft(-binary);
        else b.shiftLeft(binary);
        std::uint64_t mantissa = divide(a, b);
        if (mantissa >= 2 * kHidden) {
            ++binary;
            continue;
        }
        if (roundsUp(a, b, mantissa) && ++mantissa == 2 * kHidden) {
            mantissa = kHidden;
            ++binary;
        }
        if (binary > kMaxExponent) return std::bit_cast<double>(std::uint64_t{0x7FF} << 52);
        // A subnormal's mantissa is below 2^52 and its binary exponent the smallest,
        // so one sum lays out both kinds.
        return std::bit_cast<double>((static_cast<std::uint64_t>(binary - kMinExponent) << 52) + mantissa);
    }
}

SignificantDigits significantDigits(double v, int count) {
    if (count < 1) count = 1;
    if (count > 17) count = 17;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & (kHidden - 1);
    const std::uint64_t mantissa = biased ? fraction | kHidden : fraction;
    const int binary = biased ? biased - 1075 : kMinExponent;

    std::uint64_t low = 1;
    for (int i = 1; i < count; ++i) low *= 10;
    const std::uint64_t high = low * 10;
    // floor(log10 |v|), or one off: 1233 / 4096 is just below log10(2).
    int exponent = ((static_cast<int>(std::bit_width(mantissa)) + binary - 1) * 1233) >> 12;
    for (;;) {
        const int scale = exponent - (count - 1);
        Big a(mantissa), b(1);
        if (binary > 0) a.shiftLeft(binary);
        else b.shiftLeft(-binary);
        if (scale >= 0) b.multiplyByPowerOfTen(scale);
        else a.multiplyByPowerOfTen(-scale);
        std::uint64_t q = divide(a, b);
        if (q >= high) {
            ++exponent;
            continue;
        }
        if (q < low) {
            --exponent;
            continue;
        }
        if (roundsUp(a, b, q) && ++q == high) {
            q = low;
            ++exponent;
        }
        return {decimalText(static_cast<std::int64_t>(q)), exponent};
    }
}

} // namespace platform
