// Any text as the delay box, a stored number or a kept moment: numbers read
// finite and their text reads back unchanged, the target moment stays in the
// date range, and the remaining time and the kept moment show it exactly.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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

void checkDelay(const std::string& text, std::int64_t now)
{
    const double delay = tarvic::delaySeconds(text);
    if (std::isnan(delay))
        fail("delay not a number", text);
    const std::int64_t target = tarvic::targetMoment(now, delay);
    if (target < helpers::kFirstMoment || target > helpers::kLastMoment)
        fail("target moment out of range", text);
    if ((delay >= 0 && target < now) || (delay <= 0 && target > now))
        fail("target moment on the wrong side of now", text);
    checkRemaining(target - now);
    const platform::CivilTime at = helpers::civilFromSeconds(target);
    const auto kept = helpers::parseMomentText(helpers::momentText(at));
    if (!kept || helpers::secondsFromCivil(*kept) != target)
        fail("target moment not kept", text);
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
    checkNumber(text);
    checkMomentText(text);
    // The clock at the ends of the date range and in between.
    for (const std::int64_t now : {helpers::kFirstMoment, std::int64_t{1767225600}, helpers::kLastMoment})
        checkDelay(text, now);
    return 0;
}
