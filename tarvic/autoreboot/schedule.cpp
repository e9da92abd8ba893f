#include "tarvic/autoreboot/schedule.h"

#include <algorithm>
#include <cmath>

#include "helpers/civil_time.h"
#include "platform/ascii.h"
#include "platform/forms/colours.h"
#include "platform/number_text.h"

namespace tarvic {

namespace {

constexpr int kLastMinute = 1439;

// A whole number from lo to hi: the only values the dialog writes.
bool whole(double v, int lo, int hi) { return v >= lo && v <= hi && std::floor(v) == v; }

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + platform::decimalText(n); }

} // namespace

std::string scheduleTimeText(int minutes) { return twoDigits(minutes / 60) + ":" + twoDigits(minutes % 60); }

AutoRebootSchedule autoRebootSchedule(const StoredSchedule& s,
                                      const std::function<std::string(int)>& weekdayName) {
    AutoRebootSchedule a;
    a.enabled = s.enabled != 0;
    a.force = s.force != 0;
    const bool timeOk = whole(s.time, 0, kLastMinute);
    if (timeOk) {
        const int t = static_cast<int>(s.time);
        a.hour = t / 60;
        a.minute = t % 60;
        a.timeText = scheduleTimeText(t);
    }
    bool dayOk = false;
    a.span = whole(s.span, 0, 2) ? static_cast<int>(s.span) : -1;
    switch (a.span) {
    case 0:
        a.spanText = "Every Day";
        dayOk = true;
        break;
    case 1:
        if (!whole(s.week, 0, 6)) break;
        a.spanText = "Every " + weekdayName(static_cast<int>(s.week));
        a.day = static_cast<int>(s.week) + 1;
        dayOk = true;
        break;
    case 2:
        // -1, a day typed into the dialog, names no day; 29 to 31 are not in every month.
        if (!whole(s.month, 0, 27)) break;
        a.day = static_cast<int>(s.month) + 1;
        a.spanText = "Every " + platform::decimalText(a.day);
        dayOk = true;
        break;
    default:
        break;
    }
    a.matchable = timeOk && dayOk;
    return a;
}

bool autoRebootOn(const AutoRebootSchedule& a) { return a.enabled && a.matchable; }

std::string autoRebootSummary(const AutoRebootSchedule& a) {
    if (!autoRebootOn(a))
        return "Auto Reboot  False ";
    return "Auto Reboot   " + a.spanText + "  " + a.timeText;
}

long autoRebootColour(const AutoRebootSchedule& a) { return autoRebootOn(a) ? forms::colour::Red : forms::colour::Black; }

bool autoRebootDue(const AutoRebootSchedule& a, const platform::CivilTime& now) {
    if (!autoRebootOn(a) || now.hour != a.hour || now.minute != a.minute || now.second >= 5)
        return false;
    switch (a.span) {
    case 0:
        return true;
    case 1:
        return helpers::weekday(helpers::secondsFromCivil(now)) + 1 == a.day;
    case 2:
        return now.day == a.day;
    default:
        return false;
    }
}

ExitMode autoRebootMode(const AutoRebootSchedule& a) { return a.force ? kReboot | kForce : kReboot; }

DialogSchedule dialogSchedule(const StoredSchedule& s) {
    DialogSchedule d;
    const bool spanOk = whole(s.span, 0, 2), weekOk = whole(s.week, 0, 6), monthOk = whole(s.month, -1, 27),
               timeOk = whole(s.time, 0, kLastMinute);
    d.span = spanOk ? static_cast<int>(s.span) : 0;
    d.week = weekOk ? static_cast<int>(s.week) : -1;
    d.month = monthOk ? static_cast<int>(s.month) : -1;
    d.time = timeOk ? static_cast<int>(s.time) : 0;
    d.force = s.force != 0 ? 1 : 0;
    const bool off = !spanOk || !timeOk || (d.span == 1 && !weekOk) || (d.span == 2 && d.month < 0);
    d.enabled = s.enabled != 0 && !off ? 1 : 0;
    return d;
}

int dayOfMonthIndex(const std::string& typed) {
    const std::size_t first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) return -1;
    std::string digits = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty() || digits.size() > 2) return -1;
    int day = 0;
    for (char c : digits) day = day * 10 + (c - '0');
    return day <= 28 ? day - 1 : -1;
}

bool settingsTextMayHoldKey(const std::string& bytes, const std::string& key) {
    std::string text = bytes;
    // UTF-16 text of ASCII names reads as the names once its zero bytes are gone.
    std::erase(text, '\0');
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(start, std::min(text.find('=', start), end) - start);
        const std::size_t first = name.find_first_not_of(" \t");
        name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(" \t") - first + 1);
        if (platform::equalsNoCase(name, key)) return true;
        start = end + 1;
    }
    return false;
}

} // namespace tarvic
