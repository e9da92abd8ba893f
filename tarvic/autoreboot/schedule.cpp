#include "tarvic/autoreboot/schedule.h"

#include <cmath>

#include "helpers/civil_time.h"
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
    a.shownOff = !timeOk;
    a.span = whole(s.span, 0, 2) ? static_cast<int>(s.span) : -1;
    switch (a.span) {
    case 0:
        a.spanText = "Every Day";
        a.matchable = timeOk;
        break;
    case 1:
        if (!whole(s.week, 0, 6)) {
            a.shownOff = true;
            break;
        }
        a.spanText = "Every " + weekdayName(static_cast<int>(s.week));
        a.day = static_cast<int>(s.week) + 1;
        a.matchable = timeOk;
        break;
    case 2:
        // -1 is what the dialog writes for a typed day: shown as day 0, never due.
        if (!whole(s.month, -1, 27)) {
            a.shownOff = true;
            break;
        }
        a.day = static_cast<int>(s.month) + 1;
        a.spanText = "Every " + platform::decimalText(a.day);
        a.matchable = timeOk && a.day >= 1;
        break;
    default:
        break; // no span text, never due
    }
    if (a.shownOff)
        a.matchable = false;
    return a;
}

std::string autoRebootSummary(const AutoRebootSchedule& a) {
    if (!a.enabled || a.shownOff)
        return "Auto Reboot  False ";
    return "Auto Reboot   " + a.spanText + "  " + a.timeText;
}

long autoRebootColour(const AutoRebootSchedule& a) { return a.enabled && !a.shownOff ? forms::colour::Red : forms::colour::Black; }

bool autoRebootDue(const AutoRebootSchedule& a, const platform::CivilTime& now) {
    if (!a.enabled || !a.matchable || now.hour != a.hour || now.minute != a.minute || now.second >= 5)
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
    const bool off = !spanOk || !timeOk || (d.span == 1 && !weekOk) || (d.span == 2 && !monthOk);
    d.enabled = s.enabled != 0 && !off ? 1 : 0;
    return d;
}

} // namespace tarvic
