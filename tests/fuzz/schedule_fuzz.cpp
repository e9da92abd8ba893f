// Any six texts as the stored auto reboot values: the dialog's controls get
// indices they can hold, what the main window shows in red falls due and
// nothing else does, the dialog agrees with it, and what the dialog writes
// back unchanged is the schedule that was in effect.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "helpers/civil_time.h"
#include "helpers/number_text.h"
#include "platform/forms/colours.h"
#include "tarvic/autoreboot/schedule.h"

namespace {

using tarvic::AutoRebootSchedule;
using tarvic::DialogSchedule;
using tarvic::StoredSchedule;

std::string dayName(int weekday)
{
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    if (weekday < 0 || weekday > 6) {
        std::fprintf(stderr, "weekday %d asked for\n", weekday);
        std::abort();
    }
    return names[weekday];
}

[[noreturn]] void fail(const char* what, const std::vector<std::string>& values)
{
    std::fprintf(stderr, "%s:", what);
    for (const std::string& v : values)
        std::fprintf(stderr, " \"%s\"", v.c_str());
    std::fprintf(stderr, "\n");
    std::abort();
}

bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The first moment of a's minute on which it falls due, searched over eight weeks of 2026.
bool fallsDueSomewhere(const AutoRebootSchedule& a)
{
    for (int day = 1; day <= 56; ++day) {
        const platform::CivilTime t = helpers::civilFromSeconds(
            helpers::secondsFromCivil({2026, 1, day, a.hour, a.minute, 0}));
        if (tarvic::autoRebootDue(a, t))
            return true;
    }
    return false;
}

// What the dialog writes when closed without a change.
StoredSchedule writtenBack(const DialogSchedule& d)
{
    auto readBack = [](int v) { return helpers::val(std::to_string(v)); };
    return {readBack(d.span), readBack(d.week), readBack(d.month), readBack(d.time), readBack(d.enabled),
            readBack(d.force)};
}

bool sameDialog(const DialogSchedule& a, const DialogSchedule& b)
{
    return a.span == b.span && a.week == b.week && a.month == b.month && a.time == b.time &&
           a.enabled == b.enabled && a.force == b.force;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Six values, one a line, as the settings file holds them; missing ones read as the "no ent" text.
    std::vector<std::string> values;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t from = 0; values.size() < 6;) {
        const std::size_t nl = text.find('\n', from);
        if (from > text.size())
            values.push_back("no ent");
        else
            values.push_back(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        from = nl == std::string::npos ? text.size() + 1 : nl + 1;
    }
    StoredSchedule s;
    double* fields[] = {&s.span, &s.week, &s.month, &s.time, &s.enabled, &s.force};
    for (std::size_t i = 0; i < 6; ++i)
        *fields[i] = helpers::val(values[i]);

    const DialogSchedule d = tarvic::dialogSchedule(s);
    if (!within(d.span, 0, 2) || !within(d.week, -1, 6) || !within(d.month, -1, 27) || !within(d.time, 0, 1439) ||
        !within(d.enabled, 0, 1) || !within(d.force, 0, 1))
        fail("dialog index out of range", values);

    const AutoRebootSchedule a = tarvic::autoRebootSchedule(s, dayName);
    const bool shownOn = tarvic::autoRebootOn(a);
    if ((tarvic::autoRebootSummary(a) == "Auto Reboot  False ") == shownOn)
        fail("summary says otherwise", values);
    if ((tarvic::autoRebootColour(a) == forms::colour::Red) != shownOn)
        fail("colour says otherwise", values);
    const ExitMode mode = tarvic::autoRebootMode(a);
    if (mode != kReboot && mode != (kReboot | kForce))
        fail("not a reboot", values);
    if (a.matchable && (!within(a.hour, 0, 23) || !within(a.minute, 0, 59) || !within(a.span, 0, 2)))
        fail("matchable schedule out of range", values);
    // Red means it fires, and only red does.
    if (fallsDueSomewhere(a) != shownOn)
        fail("shown on but never due, or due while shown off", values);
    if ((d.enabled != 0) != shownOn)
        fail("the dialog and the main window disagree on whether it is on", values);

    // The same text typed as a day: a day of the list, or none.
    const int typed = tarvic::dayOfMonthIndex(values[2]);
    if (!within(typed, -1, 27) || (typed >= 0 && helpers::val(values[2]) != typed + 1))
        fail("typed day", values);

    // Closing the dialog unchanged keeps it, and keeps what is in effect.
    const StoredSchedule w = writtenBack(d);
    if (!sameDialog(tarvic::dialogSchedule(w), d))
        fail("dialog does not read back what it wrote", values);
    if (d.enabled) {
        const AutoRebootSchedule again = tarvic::autoRebootSchedule(w, dayName);
        if (tarvic::autoRebootSummary(again) != tarvic::autoRebootSummary(a) || again.matchable != a.matchable ||
            again.hour != a.hour || again.minute != a.minute || again.day != a.day ||
            tarvic::autoRebootMode(again) != mode)
            fail("dialog wrote another schedule", values);
    }
    return 0;
}
