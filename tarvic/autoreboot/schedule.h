#pragma once
// The auto reboot schedule: what the settings hold, what the main window
// keeps, its summary, when it falls due, and what the dialog can show of it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/locale.h"
#include "tarvic/exit/ext_win.h"

namespace tarvic {

// The six keys of section "autoreboot", each read as a number.
struct StoredSchedule {
    double span = 0, week = 0, month = 0, time = 0, enabled = 0, force = 0;
};

// AutoRebootSchedule: the main window's copy, filled only by LDautoreboot.
struct AutoRebootSchedule {
    bool enabled = false;
    int span = 0;
    int day = 0; // span 1: 1 Sunday … 7 Saturday; span 2: day of month
    int hour = 0, minute = 0;
    bool force = false;
    // False for a schedule that can never fall due: a typed day, or a value the dialog never writes.
    bool matchable = false;
    std::string spanText, timeText;
};

// weekdayName: 0 Sunday … 6 Saturday, as the user's locale writes it.
AutoRebootSchedule autoRebootSchedule(const StoredSchedule& s,
                                      const std::function<std::string(int)>& weekdayName);

// Switched on and able to fall due: only such a schedule is shown as on.
bool autoRebootOn(const AutoRebootSchedule& a);
// "Auto Reboot   Every Wednesday  01:30", or "Auto Reboot  False ".
std::string autoRebootSummary(const AutoRebootSchedule& a);
// Red while the schedule is on, black while off.
long autoRebootColour(const AutoRebootSchedule& a);

// Falls due: enabled, hour and minute (and weekday or day of month) of now,
// and only in the first five seconds of that minute.
bool autoRebootDue(const AutoRebootSchedule& a, const platform::CivilTime& now);

// Reboot, forced when force is set: never anything but 2 or 6.
ExitMode autoRebootMode(const AutoRebootSchedule& a);

// "00:00" … "23:59".
std::string scheduleTimeText(int minutes);

// What the dialog's controls show of the stored values; a value the controls
// cannot hold, or a schedule that cannot fall due, shows as switched off,
// never as another schedule.
struct DialogSchedule {
    int span = 0;   // Option1 index
    int week = 0;   // Combow index, -1 none
    int month = 0;  // Combom index, -1 none
    int time = 0;   // HScroll1 value
    int enabled = 0, force = 0;
};
DialogSchedule dialogSchedule(const StoredSchedule& s);

// The Combom index of a day typed into its text: "1" … "28", blanks around
// allowed, give 0 … 27; anything else -1, as no list entry.
int dayOfMonthIndex(const std::string& typed);

// Whether a line of a settings file's text (its bytes, ANSI or UTF-16) may
// hold key: the profile calls read a file they cannot open as a missing key,
// so only a key this says false of is known to be missing.
bool settingsTextMayHoldKey(const std::string& bytes, const std::string& key);

} // namespace tarvic
