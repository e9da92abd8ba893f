#pragma once
#include <cstdint>
#include <string>

namespace tarvic {

// What the text of Combo2 asks for: a delay, or the next time the clock shows
// a time of day.
struct Delay {
    bool atClockTime = false;
    // Seconds of delay, or seconds after midnight for a time of day.
    double seconds = 0;
};

// "23:30", "at 7:05", "@23:30:15" are times of day; "1h30m", "2h 15m" are
// sums of two or more pairs, 6 seconds at least; any other text, one number
// with one unit included, reads as delaySeconds does.
Delay readDelay(const std::string& text);

// Seconds of delay for one number and a unit s, m or h; no number counts as 5,
// fewer than 6 seconds as 6, and a missing or unknown unit as minutes. "Now"
// is 6 seconds.
double delaySeconds(const std::string& text);

// The moment, in local seconds, a delay from now points at. From 60000 s on
// the delay counts in whole hours. The result stays inside the date type's
// range, so a huge delay gives 9999-12-31 23:59:59, never a wrapped moment.
std::int64_t targetMoment(std::int64_t nowSeconds, double delay);

// The next moment the clock shows that second of the day: today when it is
// at least 6 s ahead, else tomorrow.
std::int64_t nextOccurrence(std::int64_t nowSeconds, std::int64_t secondOfDay);

std::int64_t targetMoment(std::int64_t nowSeconds, const Delay& delay);

// Calendar days from now's date to the target's: 0 today, 1 tomorrow.
std::int64_t daysAhead(std::int64_t nowSeconds, std::int64_t target);

// Whole seconds until a tick in milliseconds, counted as the clock's seconds
// would be: 5000 ms and 4001 ms are both 5.
std::int64_t secondsLeft(std::int64_t endTick, std::int64_t nowTick);

// Remaining seconds as H:MM:SS with unbounded hours; a target that has passed
// shows 0:00:00.
std::string remainingText(std::int64_t remaining);

// A target that has already passed starts the countdown too, so a pending
// action is never dropped because a tick came late.
bool countdownStarts(std::int64_t remaining);

} // namespace tarvic
