#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A day of the proleptic Gregorian calendar (UTC), the key of a day's levels. Whole-number
// arithmetic only, so that every platform counts days alike.
struct DailyDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length

    // The date from "YYYY-MM-DD" or "YYYYMMDD" (years 1970 to 9999); nothing for anything else,
    // including days the month does not have.
    static std::optional<DailyDate> parse(const std::string& text);
    // The UTC day that holds the given time (seconds since 1970-01-01 00:00 UTC).
    static DailyDate fromUnixSeconds(int64_t seconds);
    // The day that is this many days after 1970-01-01, and back.
    static DailyDate fromDayNumber(int64_t days);
    int64_t dayNumber() const;

    // YYYYMMDD as a number (20261225): the seed of the day's levels.
    int number() const { return year * 10000 + month * 100 + day; }
    // "2026-12-25".
    std::string text() const;
    // The day `days` after this one (before it for a negative count).
    DailyDate plusDays(int64_t days) const { return fromDayNumber(dayNumber() + days); }

    static int daysInMonth(int year, int month);

    bool operator==(const DailyDate&) const = default;
};
