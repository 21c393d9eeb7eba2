/*
 * Converts between calendar dates, their text and a count of days from 1970-01-01. The day count
 * is the common ground: plusDays and fromUnixSeconds both go through fromDayNumber, which undoes
 * dayNumber.
 */
#include "daily/DailyDate.h"

#include <cstdio>

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Floor division, for the day counts before 1970.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

int DailyDate::daysInMonth(int year, int month) {
    static constexpr int LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A length of 0 makes every day of an impossible month invalid.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : LENGTHS[month - 1];
}

std::optional<DailyDate> DailyDate::parse(const std::string& text) {
    std::string digits;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        digits = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
    } else if (text.size() == 8) {
        digits = text;
    } else {
        return std::nullopt;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    DailyDate date;
    // The digits are already checked, so stoi cannot throw here.
    date.year = std::stoi(digits.substr(0, 4));
    date.month = std::stoi(digits.substr(4, 2));
    date.day = std::stoi(digits.substr(6, 2));
    if (date.year < 1970 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

// Days from the civil date and back, counting in eras of 400 years (146097 days), which repeat.
int64_t DailyDate::dayNumber() const {
    // Years are counted from March, which puts the leap day at the very end: January and February
    // belong to the year before.
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = floorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // The fraction yields the days before a month counted from March: 0, 31, 61, 92 and so on.
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The shift makes 1970-01-01 day 0: era 4 gives 584388, day 135080 of that era is added, and
    // 719468 is taken off.
    return era * 146097 + dayOfEra - 719468;
}

DailyDate DailyDate::fromDayNumber(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    // Leap days are taken out before dividing by 365, or a year would end too early. The era's
    // last day, 146096, becomes 145999 and so stays in year 399.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    DailyDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

// Rounds down, so -1 second falls on 1969-12-31 and not on day 0.
DailyDate DailyDate::fromUnixSeconds(int64_t seconds) { return fromDayNumber(floorDiv(seconds, 86400)); }

std::string DailyDate::text() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}
