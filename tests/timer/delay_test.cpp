#include "tarvic/mainwindow/delay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "helpers/civil_time.h"

namespace {

using tarvic::delaySeconds;
using tarvic::readDelay;
using tarvic::targetMoment;

// 2026-01-05 10:00:00, a Monday.
constexpr std::int64_t kNow = 1767607200;

struct DelayCase {
    std::string text;
    double seconds;
    std::int64_t offset;  // target minus now
};

TEST(Delay, TextGivesDelayAndTarget) {
    const std::vector<DelayCase> cases = {
        {"Now", 6, 6},       {"now", 6, 6},          {"NOW", 6, 6},
        {"60s", 60, 60},     {"60S", 60, 60},        {"3s", 6, 6},
        {"0s", 6, 6},        {"s", 6, 6},            {"-5s", 6, 6},
        {"6.5s", 6.5, 7},    {"10m", 600, 600},      {"10M", 600, 600},
        {"1h", 3600, 3600},  {"5h", 18000, 18000},   {"10h", 36000, 36000},
        {"30", 1800, 1800},  {"", 300, 300},         {"abc", 300, 300},
        {"0h", 18000, 18000}, {"0m", 300, 300},      {"1.5h", 5400, 5400},
        {"999m", 59940, 59940}, {"1000m", 60000, 17 * 3600}, {"1050m", 63000, 18 * 3600},
        {"24h", 86400, 86400}, {"10 m", 600, 600},   {"10m ", 600, 600},
        {" now", 300, 300},  {"-5m", -300, -300},    {"&H10m", 960, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        const double delay = delaySeconds(c.text);
        EXPECT_DOUBLE_EQ(delay, c.seconds);
        EXPECT_EQ(targetMoment(kNow, delay) - kNow, c.offset);
        // One number with one unit reads the same through the whole grammar.
        EXPECT_FALSE(readDelay(c.text).atClockTime);
        EXPECT_DOUBLE_EQ(readDelay(c.text).seconds, c.seconds);
    }
}

TEST(Delay, PairsAddUpAndTheirSumKeepsTheMinimumAndWholeHours) {
    const std::vector<DelayCase> cases = {
        {"1h30m", 5400, 5400},      {"2h 15m", 8100, 8100},     {"1m30s", 90, 90},
        {"10m30s", 630, 630},       {"1H30M", 5400, 5400},      {"1h 30m 15s", 5415, 5415},
        {" 1h30m ", 5400, 5400},    {"2 h 15 m", 8100, 8100},   {"1.5h30m", 7200, 7200},
        {"0h0m", 6, 6},             {"0m3s", 6, 6},             {"1s1s", 6, 6},
        {"30m1h", 5400, 5400},      {"16h40m", 60000, 17 * 3600}, {"16h39m59s", 59999, 59999},
        {"24h30m", 88200, 25 * 3600},
        // Not pairs throughout: read as one number and the last character.
        {"1h30", 60, 60},           {"1h-30m", 60, 60},         {"1x30m", 60, 60},
        {"1h30mx", 60, 60},         {"1h 30", 60, 60},          {"h30m", 300, 300},
        {"1e2h30m", 6000, 6000},    {"1h.m", 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        const tarvic::Delay d = readDelay(c.text);
        EXPECT_FALSE(d.atClockTime);
        EXPECT_DOUBLE_EQ(d.seconds, c.seconds);
        EXPECT_EQ(targetMoment(kNow, d) - kNow, c.offset);
    }
}

TEST(Delay, AClockTimeIsItsNextOccurrenceSixSecondsAheadAtLeast) {
    struct Case {
        std::string text;
        std::int64_t offset; // target minus now, 10:00:00
    };
    const std::vector<Case> cases = {
        {"23:30", 13 * 3600 + 1800},  {"at 23:30", 13 * 3600 + 1800}, {"@23:30", 13 * 3600 + 1800},
        {"AT 23:30", 13 * 3600 + 1800}, {"@ 23:30 ", 13 * 3600 + 1800}, {"at23:30", 13 * 3600 + 1800},
        {"23:30:15", 13 * 3600 + 1815}, {"7:05", 21 * 3600 + 300},     {"07:05", 21 * 3600 + 300},
        {"10:00:06", 6},              {"10:00:05", 86405},            {"10:00", 86400},
        {"9:59:59", 86399},           {"0:00", 14 * 3600},            {"23:59:59", 14 * 3600 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        const tarvic::Delay d = readDelay(c.text);
        EXPECT_TRUE(d.atClockTime);
        EXPECT_EQ(targetMoment(kNow, d) - kNow, c.offset);
    }
}

TEST(Delay, WhatIsNoClockTimeKeepsTheOldReading) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"24:00", 1440}, {"23:60", 1380}, {"7:5", 420},    {"123:30", 7380}, {"23:30:60", 1380},
        {"at", 300},     {"at 25:00", 300}, {"23:30:1", 1380}, {"23:30 pm", 1380}, {"@", 300},
        {"7:05:", 420},  {"at 7", 300},   {":30", 300},    {"-1:30", -60},
    };
    for (const auto& [text, seconds] : cases) {
        SCOPED_TRACE("text: \"" + text + "\"");
        EXPECT_FALSE(readDelay(text).atClockTime);
        EXPECT_DOUBLE_EQ(readDelay(text).seconds, seconds);
    }
}

TEST(Delay, NextOccurrenceAtTheEdgesOfTheCalendar) {
    // 1969-12-30 01:00, before the epoch the day still starts at midnight.
    const std::int64_t early = -2 * 86400 + 3600;
    EXPECT_EQ(tarvic::nextOccurrence(early, 2 * 3600), early + 3600);
    EXPECT_EQ(tarvic::nextOccurrence(early, 0), -86400);
    // Tomorrow's midnight is tomorrow's even when it is only 2 s away.
    EXPECT_EQ(tarvic::nextOccurrence(kNow + 14 * 3600 - 2, 0), kNow + 14 * 3600);
    // There is no day after the last one.
    EXPECT_EQ(tarvic::nextOccurrence(helpers::kLastMoment - 100, 3600), helpers::kLastMoment);
    EXPECT_EQ(tarvic::nextOccurrence(helpers::kLastMoment - 100, 86399), helpers::kLastMoment);
}

TEST(Delay, DaysAheadCountsCalendarDays) {
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {0, 0}, {14 * 3600 - 1, 0}, {14 * 3600, 1}, {38 * 3600 - 1, 1}, {38 * 3600, 2},
        {-10 * 3600, 0}, {-10 * 3600 - 1, -1},
    };
    for (const auto& [offset, days] : cases) EXPECT_EQ(tarvic::daysAhead(kNow, kNow + offset), days) << offset;
    EXPECT_EQ(tarvic::daysAhead(-1, 0), 1);
}

TEST(Countdown, SecondsLeftOnTheTickRoundUpAsTheClocksSecondsDo) {
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {5000, 5}, {4001, 5}, {4000, 4}, {1, 1}, {0, 0}, {-1, 0}, {-999, 0}, {-1000, -1}, {-1500, -1},
    };
    for (const auto& [ms, seconds] : cases) EXPECT_EQ(tarvic::secondsLeft(100000 + ms, 100000), seconds) << ms;
}

TEST(Delay, RoundingAtTheSecondsAndHoursBoundary) {
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {6.4, 6}, {6.5, 7}, {-6.5, -7}, {59999.4, 59999}, {59999.6, 60000},
        {60000, 17 * 3600}, {61199, 17 * 3600}, {63000, 18 * 3600}, {0, 0},
    };
    for (const auto& [delay, offset] : cases) {
        EXPECT_EQ(targetMoment(kNow, delay) - kNow, offset) << delay;
    }
}

TEST(Delay, TargetStaysInsideTheDateType) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {delaySeconds("1e300h"), helpers::kLastMoment},
        {delaySeconds("1e400h"), helpers::kLastMoment},
        {delaySeconds("99999999999999999999m"), helpers::kLastMoment},
        {inf, helpers::kLastMoment},
        {-inf, helpers::kFirstMoment},
        {delaySeconds("-1e300m"), helpers::kFirstMoment},
        {std::numeric_limits<double>::quiet_NaN(), kNow},
    };
    for (const auto& [delay, target] : cases) {
        SCOPED_TRACE(delay);
        EXPECT_EQ(targetMoment(kNow, delay), target);
    }
    EXPECT_EQ(helpers::momentText(helpers::civilFromSeconds(targetMoment(kNow, 1e300 * 3600))),
              "9999-12-31 23:59:59");
    // Close to the end of the range a delay still never lands before now.
    const std::int64_t late = helpers::kLastMoment - 10;
    EXPECT_EQ(targetMoment(late, 3600), helpers::kLastMoment);
    EXPECT_EQ(targetMoment(late, 1e6), helpers::kLastMoment);
}

TEST(Countdown, RemainingText) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {3725, "1:02:05"},  {4, "0:00:04"},     {0, "0:00:00"},       {59, "0:00:59"},
        {60, "0:01:00"},    {3599, "0:59:59"},  {86399, "23:59:59"},  {90000, "25:00:00"},
        {360000000, "100000:00:00"}, {-1, "0:00:00"}, {-3600, "0:00:00"},
        {std::numeric_limits<std::int64_t>::min(), "0:00:00"},
    };
    for (const auto& [r, text] : cases) EXPECT_EQ(tarvic::remainingText(r), text) << r;
}

TEST(Countdown, StartsWithFourSecondsLeftOrAfterTheTarget) {
    const std::vector<std::pair<std::int64_t, bool>> cases = {
        {90000, false}, {5, false}, {4, true}, {0, true}, {-3, true},
        {std::numeric_limits<std::int64_t>::min(), true},
    };
    for (const auto& [r, starts] : cases) EXPECT_EQ(tarvic::countdownStarts(r), starts) << r;
}

} // namespace
