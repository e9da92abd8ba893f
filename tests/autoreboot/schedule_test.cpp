// The schedule as pure functions: what the summary says, when it falls due,
// what the dialog shows, for the values the dialog writes and hand-edited ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "helpers/civil_time.h"
#include "platform/forms/colours.h"
#include "tarvic/autoreboot/schedule.h"

using tarvic::StoredSchedule;

namespace {

std::string englishDay(int weekday) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return weekday >= 0 && weekday <= 6 ? names[weekday] : "";
}

tarvic::AutoRebootSchedule scheduleOf(const StoredSchedule& s) { return tarvic::autoRebootSchedule(s, englishDay); }

platform::CivilTime at(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second};
}

TEST(AutoRebootSummary, ReadsAsTheStoredScheduleOrAsOff) {
    struct Case {
        StoredSchedule s;
        const char* summary;
        long colour;
    };
    const long red = forms::colour::Red, black = forms::colour::Black;
    const std::vector<Case> cases = {
        {{1, 3, 0, 90, 1, 0}, "Auto Reboot   Every Wednesday  01:30", red},
        {{2, 0, 14, 1439, 1, 0}, "Auto Reboot   Every 15  23:59", red},
        {{0, 0, 0, 0, 1, 0}, "Auto Reboot   Every Day  00:00", red},
        {{0, 0, 0, 210, 1, 1}, "Auto Reboot   Every Day  03:30", red},
        {{2, 0, -1, 60, 1, 0}, "Auto Reboot  False ", black},          // a typed day: never due
        {{7, 0, 0, 60, 1, 0}, "Auto Reboot  False ", black},           // no such span
        {{1, 3, 0, 90, 0, 0}, "Auto Reboot  False ", black},
        {{}, "Auto Reboot  False ", black},                            // nothing stored
        {{0, 0, 0, 60, 2, 0}, "Auto Reboot   Every Day  01:00", red},  // any enabled value but 0
        // Hand-edited values the dialog never writes show as off, never as another schedule.
        {{0, 0, 0, 1440, 1, 0}, "Auto Reboot  False ", black},
        {{0, 0, 0, -1, 1, 0}, "Auto Reboot  False ", black},
        {{0, 0, 0, 90.5, 1, 0}, "Auto Reboot  False ", black},
        {{1, 7, 0, 90, 1, 0}, "Auto Reboot  False ", black},
        {{1, 2.5, 0, 90, 1, 0}, "Auto Reboot  False ", black},
        {{2, 0, 28, 90, 1, 0}, "Auto Reboot  False ", black},          // the 29th
        {{2, 0, 30, 90, 1, 0}, "Auto Reboot  False ", black},          // the 31st
        {{2, 0, -2, 90, 1, 0}, "Auto Reboot  False ", black},
        {{0, 9, 99, 90, 1, 0}, "Auto Reboot   Every Day  01:30", red}, // unused week and month
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.summary);
        const auto a = scheduleOf(k.s);
        EXPECT_EQ(tarvic::autoRebootSummary(a), k.summary);
        EXPECT_EQ(tarvic::autoRebootColour(a), k.colour);
    }
}

// Every minute of eight weeks: a schedule shown on falls due in them, one shown off never does.
bool firesInEightWeeks(const tarvic::AutoRebootSchedule& a) {
    const std::int64_t from = helpers::secondsFromCivil(at(2026, 1, 1, 0, 0, 0));
    for (std::int64_t t = from; t < from + 56 * 86400; t += 60)
        if (tarvic::autoRebootDue(a, helpers::civilFromSeconds(t))) return true;
    return false;
}

TEST(AutoRebootSummary, RedMeansItFires) {
    struct Case {
        StoredSchedule s;
        bool on;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 1, 0}, true},
        {{1, 6, 0, 1439, 1, 1}, true},    // Saturdays 23:59
        {{2, 0, 27, 1439, 1, 0}, true},   // the 28th, the last day the list offers
        {{2, 0, 0, 0, 1, 0}, true},
        {{2, 0, -1, 60, 1, 0}, false},    // a typed day
        {{2, 0, 28, 60, 1, 0}, false},    // the 29th
        {{2, 0, 1e10, 60, 1, 0}, false},
        {{1e10, 0, 0, 60, 1, 0}, false},
        {{3, 0, 0, 60, 1, 0}, false},
        {{-1, 0, 0, 60, 1, 0}, false},
        {{1, 7, 0, 60, 1, 0}, false},
        {{1, -1, 0, 60, 1, 0}, false},
        {{0, 0, 0, 1440, 1, 0}, false},
        {{0, 0, 0, 1e10, 1, 0}, false},
        {{0, 0, 0, 60, 0, 0}, false},     // switched off
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "span " << k.s.span << " week " << k.s.week << " month " << k.s.month
                                        << " time " << k.s.time << " enabled " << k.s.enabled);
        const auto a = scheduleOf(k.s);
        EXPECT_EQ(tarvic::autoRebootSummary(a) != "Auto Reboot  False ", k.on);
        EXPECT_EQ(tarvic::autoRebootColour(a) == forms::colour::Red, k.on);
        EXPECT_EQ(firesInEightWeeks(a), k.on);
    }
}

TEST(AutoRebootDue, OnlyInTheFirstFiveSecondsOfItsMinuteOnItsDay) {
    struct Case {
        StoredSchedule s;
        platform::CivilTime now;
        bool due;
    };
    // 2026-01-07 is a Wednesday.
    const std::vector<Case> cases = {
        {{1, 3, 0, 90, 1, 0}, at(2026, 1, 7, 1, 30, 0), true},
        {{1, 3, 0, 90, 1, 0}, at(2026, 1, 7, 1, 30, 4), true},
        {{1, 3, 0, 90, 1, 0}, at(2026, 1, 7, 1, 30, 5), false},
        {{1, 3, 0, 90, 1, 0}, at(2026, 1, 8, 1, 30, 0), false},  // Thursday
        {{1, 3, 0, 90, 1, 0}, at(2026, 1, 7, 1, 31, 0), false},
        {{1, 3, 0, 90, 1, 0}, at(2026, 1, 7, 2, 30, 0), false},
        {{1, 3, 0, 90, 0, 0}, at(2026, 1, 7, 1, 30, 0), false},  // off
        {{2, 0, 14, 1439, 1, 0}, at(2026, 1, 15, 23, 59, 2), true},
        {{2, 0, 14, 1439, 1, 0}, at(2026, 2, 15, 23, 59, 0), true},
        {{2, 0, 14, 1439, 1, 0}, at(2026, 1, 16, 23, 59, 0), false},
        {{2, 0, 0, 0, 1, 0}, at(2026, 3, 1, 0, 0, 0), true},
        {{0, 0, 0, 0, 1, 0}, at(2026, 1, 5, 0, 0, 3), true},
        {{0, 0, 0, 0, 1, 0}, at(2026, 1, 5, 23, 59, 59), false},
        {{2, 0, -1, 60, 1, 0}, at(2026, 1, 1, 1, 0, 0), false},   // a typed day never comes
        {{3, 0, 0, 60, 1, 0}, at(2026, 1, 1, 1, 0, 0), false},    // no such span
        // Hand-edited: a minute that does not exist, or a day the schedule cannot stand for.
        {{0, 0, 0, 1500, 1, 0}, at(2026, 1, 2, 1, 0, 0), false},  // 25:00 is not 01:00
        {{0, 0, 0, 90.5, 1, 0}, at(2026, 1, 2, 1, 30, 0), false},
        {{0, 0, 0, -30, 1, 0}, at(2026, 1, 1, 23, 30, 0), false},
        {{2, 0, 30, 90, 1, 0}, at(2026, 1, 31, 1, 30, 0), false},
        {{1, 7, 0, 90, 1, 0}, at(2026, 1, 10, 1, 30, 0), false},
        {{1, 1.5, 0, 90, 1, 0}, at(2026, 1, 5, 1, 30, 0), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "span " << k.s.span << " time " << k.s.time << " at " << k.now.month << "/"
                                        << k.now.day << " " << k.now.hour << ":" << k.now.minute << ":"
                                        << k.now.second);
        EXPECT_EQ(tarvic::autoRebootDue(scheduleOf(k.s), k.now), k.due);
    }
}

TEST(AutoRebootMode, RebootForcedOrNotAndNothingElse) {
    struct Case {
        double force;
        ExitMode mode;
    };
    for (const Case& k : std::vector<Case>{{0, 2}, {1, 6}, {2, 6}, {-1, 6}, {0.5, 6}, {1e300, 6}}) {
        SCOPED_TRACE(k.force);
        EXPECT_EQ(tarvic::autoRebootMode(scheduleOf({0, 0, 0, 0, 1, k.force})), k.mode);
    }
}

TEST(ScheduleTimeText, TwoDigitsEach) {
    EXPECT_EQ(tarvic::scheduleTimeText(0), "00:00");
    EXPECT_EQ(tarvic::scheduleTimeText(90), "01:30");
    EXPECT_EQ(tarvic::scheduleTimeText(1439), "23:59");
}

TEST(DialogSchedule, ShowsWhatItCanHoldAndAnythingElseAsOff) {
    struct Case {
        StoredSchedule s;
        tarvic::DialogSchedule d; // span, week, month, time, enabled, force
    };
    const std::vector<Case> cases = {
        {{}, {0, 0, 0, 0, 0, 0}},
        {{1, 3, 5, 90, 1, 1}, {1, 3, 5, 90, 1, 1}},
        {{2, 0, -1, 1439, 1, 0}, {2, 0, -1, 1439, 0, 0}}, // a typed day never fell due: off
        {{0, 0, 0, 60, 0, 1}, {0, 0, 0, 60, 0, 1}},  // force kept while off
        {{0, 0, 0, 60, 3, 2}, {0, 0, 0, 60, 1, 1}},  // other check states count as checked
        {{5, 0, 0, 60, 1, 0}, {0, 0, 0, 60, 0, 0}},  // no such span
        {{0, 0, 0, 1440, 1, 0}, {0, 0, 0, 0, 0, 0}},
        {{0, 0, 0, 90.5, 1, 0}, {0, 0, 0, 0, 0, 0}},
        {{1, 8, 0, 60, 1, 0}, {1, -1, 0, 60, 0, 0}},
        {{2, 0, 29, 60, 1, 0}, {2, 0, -1, 60, 0, 0}}, // the 30th
        {{0, 8, 40, 60, 1, 0}, {0, -1, -1, 60, 1, 0}}, // unused lists show nothing chosen
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.s.span << " " << k.s.week << " " << k.s.month << " " << k.s.time << " "
                                        << k.s.enabled << " " << k.s.force);
        const auto d = tarvic::dialogSchedule(k.s);
        EXPECT_EQ(d.span, k.d.span);
        EXPECT_EQ(d.week, k.d.week);
        EXPECT_EQ(d.month, k.d.month);
        EXPECT_EQ(d.time, k.d.time);
        EXPECT_EQ(d.enabled, k.d.enabled);
        EXPECT_EQ(d.force, k.d.force);
    }
}

} // namespace

namespace {

TEST(DayOfMonthIndex, ADayTypedIsTheListsDayOrNone) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"1", 0},   {"15", 14},  {"28", 27}, {" 7 ", 6}, {"07", 6},   {"29", -1}, {"31", -1}, {"0", -1},
        {"", -1},   {"abc", -1}, {"15th", -1}, {"1.5", -1}, {"-3", -1}, {"+3", -1}, {"99999999999", -1},
    };
    for (const auto& [typed, index] : cases) EXPECT_EQ(tarvic::dayOfMonthIndex(typed), index) << "[" << typed << "]";
}

// Only a key no line can hold is known to be missing; any doubt keeps it.
TEST(SettingsTextMayHoldKey, AnyLineThatCouldBeTheKey) {
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"[autoreboot]\r\nspan=1\r\n", true},
        {"[autoreboot]\r\n  SPAN\t = 1\r\n", true},
        {"[autoreboot]\nspan\n", true},
        {"[autoreboot]\r\nspans=1\r\nwidespan=2\r\n", false},
        {"[autoreboot]\r\ntime=600 span=1\r\n", false},
        {"[notes]\r\nspan=elsewhere\r\n", true},
        {"\xFF\xFE[\0a\0]\0\r\0\n\0s\0p\0a\0n\0=\0\x31\0"s, true},
        {"", false},
    };
    for (const auto& [text, held] : cases)
        EXPECT_EQ(tarvic::settingsTextMayHoldKey(text, "span"), held) << testing::PrintToString(text);
}

} // namespace
