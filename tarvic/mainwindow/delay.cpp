#include "tarvic/mainwindow/delay.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "helpers/civil_time.h"
#include "helpers/number_text.h"
#include "platform/ascii.h"
#include "platform/number_text.h"

namespace tarvic {
namespace {

constexpr std::int64_t kDay = 86400;

std::string twoDigits(std::int64_t v) {
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

// Days since 1970-01-01 of a moment, also before it.
std::int64_t dayOf(std::int64_t s) { return (s - (s % kDay + kDay) % kDay) / kDay; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

void skipBlanks(std::string_view text, std::size_t& i) {
    while (i < text.size() && isBlank(text[i])) ++i;
}

// One or two digits at i, at most `highest`.
std::optional<int> clockField(std::string_view text, std::size_t& i, std::size_t minDigits, int highest) {
    const std::size_t start = i;
    int v = 0;
    while (i < text.size() && isDigit(text[i]) && i - start < 2) v = v * 10 + (text[i++] - '0');
    if (i - start < minDigits || v > highest) return std::nullopt;
    return v;
}

// Seconds after midnight of "[at |@]H:MM[:SS]".
std::optional<double> clockTime(std::string_view text) {
    std::size_t i = 0;
    skipBlanks(text, i);
    if (i < text.size() && text[i] == '@') {
        ++i;
    } else if (i + 1 < text.size() && platform::equalsNoCase(text.substr(i, 2), "at")) {
        i += 2;
    }
    skipBlanks(text, i);
    const auto h = clockField(text, i, 1, 23);
    if (!h || i >= text.size() || text[i++] != ':') return std::nullopt;
    const auto m = clockField(text, i, 2, 59);
    if (!m) return std::nullopt;
    int s = 0;
    if (i < text.size() && text[i] == ':') {
        const auto field = clockField(text, ++i, 2, 59);
        if (!field) return std::nullopt;
        s = *field;
    }
    skipBlanks(text, i);
    if (i != text.size()) return std::nullopt;
    return *h * 3600.0 + *m * 60.0 + s;
}

// The sum of two or more number-unit pairs; one pair is left to delaySeconds.
std::optional<double> compoundSeconds(std::string_view text) {
    double sum = 0;
    int pairs = 0;
    std::size_t i = 0;
    skipBlanks(text, i);
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && isDigit(text[i])) ++i;
        }
        const std::string number(text.substr(start, i - start));
        if (number.empty() || number == ".") return std::nullopt;
        skipBlanks(text, i);
        if (i >= text.size()) return std::nullopt;
        const char unit = platform::lowerAscii(text[i++]);
        const double scale = unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
        if (scale == 0) return std::nullopt;
        sum += helpers::val(number) * scale;
        ++pairs;
        skipBlanks(text, i);
    }
    if (pairs < 2) return std::nullopt;
    return sum < 6 ? 6 : sum;
}

} // namespace

Delay readDelay(const std::string& text) {
    if (const auto t = clockTime(text)) return {true, *t};
    if (const auto sum = compoundSeconds(text)) return {false, *sum};
    return {false, delaySeconds(text)};
}

double delaySeconds(const std::string& text) {
    double n = helpers::val(text);
    if (n == 0) n = 5;
    const char last = text.empty() ? '\0' : platform::lowerAscii(text.back());
    const char unit = platform::equalsNoCase(text, "now") ? 's' : last;
    switch (unit) {
    case 's': return n < 6 ? 6 : n;
    case 'h': return n * 3600;
    default: return n * 60;
    }
}

std::int64_t targetMoment(std::int64_t nowSeconds, double delay) {
    if (std::isnan(delay)) return helpers::clampMoment(nowSeconds);
    const double step = delay < 60000 ? std::round(delay) : std::round(delay / 3600) * 3600;
    // Clamped while still a double: converting a value past int64 is undefined.
    // Moments and whole-second steps of the date range are exact in a double.
    const double target = static_cast<double>(nowSeconds) + step;
    if (target >= static_cast<double>(helpers::kLastMoment)) return helpers::kLastMoment;
    if (target <= static_cast<double>(helpers::kFirstMoment)) return helpers::kFirstMoment;
    return static_cast<std::int64_t>(target);
}

std::int64_t nextOccurrence(std::int64_t nowSeconds, std::int64_t secondOfDay) {
    const std::int64_t now = helpers::clampMoment(nowSeconds);
    std::int64_t target = dayOf(now) * kDay + secondOfDay;
    if (target - now < 6) target += kDay;
    return helpers::clampMoment(target);
}

std::int64_t targetMoment(std::int64_t nowSeconds, const Delay& delay) {
    return delay.atClockTime ? nextOccurrence(nowSeconds, static_cast<std::int64_t>(delay.seconds))
                             : targetMoment(nowSeconds, delay.seconds);
}

std::int64_t daysAhead(std::int64_t nowSeconds, std::int64_t target) {
    return dayOf(target) - dayOf(nowSeconds);
}

std::int64_t secondsLeft(std::int64_t endTick, std::int64_t nowTick) {
    const std::int64_t ms = endTick - nowTick;
    return ms >= 0 ? (ms + 999) / 1000 : -(-ms / 1000);
}

std::string remainingText(std::int64_t remaining) {
    if (remaining < 0) remaining = 0;
    return platform::decimalText(remaining / 3600) + ":" + twoDigits(remaining / 60 % 60) + ":" +
           twoDigits(remaining % 60);
}

bool countdownStarts(std::int64_t remaining) { return remaining <= 4; }

} // namespace tarvic
