// Any text as the delay box, a stored number or a kept moment: numbers read
// finite and their text reads back unchanged, the target moment stays in the
// date range, and the remaining time and the kept moment show it exactly.
// The same bytes also build pairs of numbers and units, which add up, times
// of day, which come next today or tomorrow, and one number with one unit,
// which reads as it always did.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "helpers/civil_time.h"
#include "helpers/number_text.h"
#include "tarvic/mainwindow/delay.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

bool sameCivil(const platform::CivilTime& a, const platform::CivilTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

void checkNumber(const std::string& text)
{
    const double v = helpers::val(text);
    if (!std::isfinite(v))
        fail("val not finite", text);
    const std::string shown = helpers::numberText(v);
    if (shown.empty() || shown[0] == ' ')
        fail("number text blank", shown);
    const double back = helpers::val(shown);
    if (helpers::numberText(back) != shown)
        fail("number text does not read back", shown);
    // 15 significant digits; a subnormal reads back as itself.
    if (std::fabs(back - v) > std::fmax(std::fabs(v) * 1e-14, DBL_TRUE_MIN))
        fail("number text too far from the number", shown);
}

// remainingText as H:MM:SS must add up to the remaining seconds, none below 0.
void checkRemaining(std::int64_t remaining)
{
    const std::string shown = tarvic::remainingText(remaining);
    const std::size_t colon = shown.find(':');
    if (colon == std::string::npos || colon == 0 || shown.size() != colon + 6 || shown[colon + 3] != ':')
        fail("remaining text shape", shown);
    std::int64_t hours = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (shown[i] < '0' || shown[i] > '9')
            fail("remaining text shape", shown);
        hours = hours * 10 + (shown[i] - '0');
    }
    const int minutes = std::atoi(shown.substr(colon + 1, 2).c_str());
    const int seconds = std::atoi(shown.substr(colon + 4, 2).c_str());
    if (minutes > 59 || seconds > 59 || hours * 3600 + minutes * 60 + seconds != (remaining < 0 ? 0 : remaining))
        fail("remaining text does not add up", shown);
}

// A time of day is today's if that is 6 s ahead or more, else tomorrow's.
void checkClockTarget(const std::string& text, std::int64_t now, std::int64_t second, std::int64_t target)
{
    if (second < 0 || second > 86399)
        fail("time of day out of the day", text);
    platform::CivilTime today = helpers::civilFromSeconds(now);
    today.hour = static_cast<int>(second / 3600);
    today.minute = static_cast<int>(second / 60 % 60);
    today.second = static_cast<int>(second % 60);
    const std::int64_t todays = helpers::secondsFromCivil(today);
    const std::int64_t want = helpers::clampMoment(todays - now >= 6 ? todays : todays + 86400);
    if (target != want)
        fail("time of day not the next one", text);
    const std::int64_t days = tarvic::daysAhead(now, target);
    if (target != helpers::kLastMoment && (days < 0 || days > 1))
        fail("time of day neither today nor tomorrow", text);
}

void checkDelay(const std::string& text, std::int64_t now)
{
    const tarvic::Delay read = tarvic::readDelay(text);
    const double delay = read.seconds;
    if (std::isnan(delay))
        fail("delay not a number", text);
    const std::int64_t target = tarvic::targetMoment(now, read);
    if (target < helpers::kFirstMoment || target > helpers::kLastMoment)
        fail("target moment out of range", text);
    if (read.atClockTime) {
        checkClockTarget(text, now, static_cast<std::int64_t>(delay), target);
    } else {
        // Pairs add up to 6 seconds at least; anything else is the old reading.
        if (delay != tarvic::delaySeconds(text) && !(delay >= 6))
            fail("delay neither the old reading nor a sum", text);
        if ((delay >= 0 && target < now) || (delay <= 0 && target > now))
            fail("target moment on the wrong side of now", text);
    }
    checkRemaining(target - now);
    const platform::CivilTime at = helpers::civilFromSeconds(target);
    const auto kept = helpers::parseMomentText(helpers::momentText(at));
    if (!kept || helpers::secondsFromCivil(*kept) != target)
        fail("target moment not kept", text);
}

// Reads bytes one at a time, then zeros.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0; }
};

std::string blanks(unsigned n) { return std::string(n % 3, n & 4 ? '\t' : ' '); }

// Two to five pairs such as "12.5h 3m": their delay is their sum.
void checkPairs(Bytes& b, std::int64_t now)
{
    const unsigned count = 2 + b.next() % 4;
    std::string text = blanks(b.next());
    double sum = 0;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned whole = b.next() * 256 + b.next();
        const unsigned style = b.next();
        std::string number = std::to_string(whole);
        double n = whole;
        if (style & 1) { // halves and quarters are exact in a double
            const unsigned quarters = (style >> 1) % 4;
            number += quarters == 0 ? "." : quarters == 1 ? ".25" : quarters == 2 ? ".5" : ".75";
            n += quarters * 0.25;
        }
        static const char units[] = "hmsHMS";
        const char unit = units[(style >> 3) % 6];
        text += number + blanks(style >> 5) + unit + blanks(b.next());
        sum += n * (unit == 'h' || unit == 'H' ? 3600 : unit == 'm' || unit == 'M' ? 60 : 1);
    }
    const double want = sum < 6 ? 6 : sum;
    const tarvic::Delay read = tarvic::readDelay(text);
    if (read.atClockTime || read.seconds != want)
        fail("pairs do not add up", text);
    if (tarvic::targetMoment(now, read) != tarvic::targetMoment(now, want))
        fail("pairs do not keep the whole-hours rule", text);
}

// "[at |@]H:MM[:SS]" with fields in and out of range.
void checkClockText(Bytes& b, std::int64_t now)
{
    const unsigned h = b.next() % 30, m = b.next() % 70, s = b.next() % 70, style = b.next();
    const bool withSeconds = style & 1;
    auto two = [](unsigned v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
    static const char* const prefixes[] = {"", "at ", "@", "AT", "@ ", "At  "};
    const std::string text = blanks(style >> 1) + prefixes[(style >> 3) % 6] +
                             ((style & 0x40) || h > 9 ? std::to_string(h) : two(h)) + ":" + two(m) +
                             (withSeconds ? ":" + two(s) : "") + blanks(style >> 7);
    const tarvic::Delay read = tarvic::readDelay(text);
    if (h > 23 || m > 59 || (withSeconds && s > 59)) {
        if (read.atClockTime || read.seconds != tarvic::delaySeconds(text))
            fail("a field out of range is not the old reading", text);
        return;
    }
    const std::int64_t second = h * 3600 + m * 60 + (withSeconds ? s : 0);
    if (!read.atClockTime || read.seconds != static_cast<double>(second))
        fail("time of day not read", text);
    checkClockTarget(text, now, second, tarvic::targetMoment(now, read));
}

// One number and one unit, as the old grammar had them.
void checkOnePair(Bytes& b)
{
    static const char* const numbers[] = {"", "0", "1", "1.5", "-5", "&H10", "1e2", "999", "1000", " 7", "2 0", "."};
    static const char* const units[] = {"", "s", "m", "h", "S", "M", "H", " ", "x", "0", "ow"};
    const std::string text = std::string(numbers[b.next() % 12]) + units[b.next() % 11];
    const tarvic::Delay read = tarvic::readDelay(text);
    if (read.atClockTime || read.seconds != tarvic::delaySeconds(text))
        fail("one number with one unit changed", text);
}

// The old grammar's worked values, unchanged.
void checkTable()
{
    static const struct {
        const char* text;
        double seconds;
    } table[] = {{"Now", 6}, {"now", 6}, {"NOW", 6}, {"60s", 60}, {"3s", 6}, {"0s", 6}, {"s", 6},
                 {"10m", 600}, {"1h", 3600}, {"5h", 18000}, {"10h", 36000}, {"30", 1800}, {"", 300},
                 {"abc", 300}, {"0h", 18000}, {"1.5h", 5400}, {"999m", 59940}, {"1000m", 60000}};
    for (const auto& row : table) {
        const tarvic::Delay read = tarvic::readDelay(row.text);
        if (read.atClockTime || read.seconds != row.seconds)
            fail("worked value changed", row.text);
    }
}

void checkMomentText(const std::string& text)
{
    const auto t = helpers::parseMomentText(text);
    if (!t)
        return;
    if (helpers::momentText(*t) != text)
        fail("moment text does not read back", text);
    if (!sameCivil(helpers::civilFromSeconds(helpers::secondsFromCivil(*t)), *t))
        fail("moment does not survive seconds", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const bool tableChecked = (checkTable(), true);
    (void)tableChecked;
    checkNumber(text);
    checkMomentText(text);
    // The clock at the ends of the date range and in between.
    for (const std::int64_t now : {helpers::kFirstMoment, std::int64_t{1767225600}, helpers::kLastMoment})
        checkDelay(text, now);
    // Any second of a day near the middle of the range, and the last day's.
    Bytes b{data, size};
    const std::int64_t now = std::int64_t{1767225600} + (b.next() * 256 + b.next()) * 2 % 86400;
    const std::int64_t late = helpers::kLastMoment - (b.next() * 256 + b.next()) % 86400;
    checkPairs(b, now);
    checkClockText(b, now);
    checkClockText(b, late);
    checkOnePair(b);
    return 0;
}
