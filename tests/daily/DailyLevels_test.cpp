/*
 * Runs the daily level generator for given dates and sets of allowed kinds, and compares its
 * season text with stored fixtures byte for byte. A generator is stepped until step() returns
 * false, and only then are its text and levels read. The kinds are a bit mask that goes into the
 * generator and is worked out again from the finished levels, so that what was allowed can be held
 * against what is shown. Further tests pin down the date arithmetic and the mapping between
 * cleared levels, kind names and bits that those inputs rest on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "daily/DailyDate.h"
#include "daily/DailyGenerator.h"
#include "daily/DailyKinds.h"
#include "rules/LevelChecker.h"

namespace {

// Binary mode keeps line endings as stored, which a byte-for-byte comparison needs. A fixture that
// cannot be opened reads as an empty string.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(VORDA_TEST_DATA_DIR) + "/daily/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The kinds a level shows, as DailyKinds bits.
unsigned kindsUsed(LevelData& level) {
    unsigned used = 0;
    // Special dots count by themselves, so a level shows a kind even when no line of that kind is
    // drawn.
    for (const auto& [pos, dot] : level.getDots()) {
        if (dot->type == DOT_WARP) used |= DailyKinds::WARP;
        if (dot->type == DOT_TRIGGER_DIR) used |= DailyKinds::GREEN;
        if (dot->type == DOT_TRIGGER_PATH) used |= DailyKinds::RED;
    }
    for (const tLineData* line : level.getLines()) {
        switch (line->type) {
            // Falls through on purpose: a double line can also be one-sided, and then both bits
            // are set.
            case LINE_DOUBLE: used |= DailyKinds::DOUBLE; [[fallthrough]];
            case LINE_NORMAL: used |= line->status == STATUS_ONE_SIDE ? DailyKinds::ONE_SIDE : 0u; break;
            // A one-way warp sets its own bit and the warp bit together, in line with
            // DailyKinds::parse, where "onewaywarp" brings WARP along. Backward lines and GREEN
            // below work the same way.
            case LINE_WARP: used |= DailyKinds::WARP | (line->status == STATUS_ONE_SIDE ? DailyKinds::ONE_WAY_WARP : 0u); break;
            case LINE_DIRECTION: used |= DailyKinds::GREEN | (line->status == STATUS_BACKWARD ? DailyKinds::BACKWARD : 0u); break;
            case LINE_OX: used |= DailyKinds::RED; break;
            // A line type not handled above fails the test instead of passing as a level without
            // that kind.
            default: ADD_FAILURE() << "line of unknown type " << line->type;
        }
    }
    return used;
}

// The checked-in days (tests/data/daily, made with `vorda-levels daily`): the generator gives them
// byte for byte, every level replays its stored solution and shows only the kinds allowed, and
// the five go from the easiest to the hardest.
TEST(DailyLevels, FixtureDaysAreReproducedAndKeepToTheirKinds) {
    struct Case {
        const char* file;
        const char* date;
        unsigned kinds;
    };
    const Case cases[] = {
        {"daily_20261225_all.xml", "2026-12-25", DailyKinds::ALL},
        {"daily_20270101_cleared0.xml", "2027-01-01", DailyKinds::forClearedLevels(0)},
        {"daily_20270228_cleared100.xml", "2027-02-28", DailyKinds::forClearedLevels(100)},
        {"daily_20280229_red_double.xml", "2028-02-29", DailyKinds::RED | DailyKinds::DOUBLE},
    };
    unsigned usedOnAllKindsDay = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<DailyDate> date = DailyDate::parse(c.date);
        // This must be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(date.has_value());
        DailyGenerator generator(*date, c.kinds);
        int steps = 0;
        while (generator.step()) ++steps;
        // The loop ends whenever step() returns false, which alone does not tell a finished day
        // from a failed one, so both states are checked before the results are used.
        ASSERT_FALSE(generator.hasFailed()) << generator.error();
        ASSERT_TRUE(generator.isFinished());
        // The planned number is a lower bound, not an exact count: a run may take more steps.
        EXPECT_GE(generator.stepsDone(), DailyGenerator::stepsPlanned());
        EXPECT_EQ(generator.seasonText(), readFixture(c.file));

        // Stops here on a wrong count, because the loop below would pass without checking anything
        // if the list were empty.
        ASSERT_EQ(generator.levels().size(), static_cast<size_t>(DailyGenerator::LEVEL_CNT));
        // Starts below zero so that a first level of difficulty 0 passes. Equal neighbours are
        // allowed too, as the order only must not fall.
        double previous = -1.0;
        for (const DailyLevel& day : generator.levels()) {
            EXPECT_EQ(LevelChecker::check(*day.level), std::vector<std::string>{});
            const unsigned used = kindsUsed(*day.level);
            // Masks out the allowed bits, so what remains are kinds shown without leave. On the
            // day that allows RED and DOUBLE, a level with a warp would leave the WARP bit
            // standing.
            EXPECT_EQ(used & ~c.kinds, 0u) << "kinds shown " << DailyKinds::names(used);
            if (c.kinds == DailyKinds::ALL) usedOnAllKindsDay |= used;
            EXPECT_GE(day.measure.difficulty, previous);
            previous = day.measure.difficulty;
        }
    }
    // The check of kinds above means something only if the kinds do turn up when allowed.
    EXPECT_NE(usedOnAllKindsDay & DailyKinds::RED, 0u);
    EXPECT_NE(usedOnAllKindsDay & DailyKinds::GREEN, 0u);
}

TEST(DailyLevels, DatesParseAndCountDays) {
    struct Case {
        const char* text;
        bool valid;
        int number;
    };
    // Both the dashed and the compact form are valid, but the month and day need two digits each.
    // "+0261225" has the length of the compact form and is refused for its sign. 2000 is a leap
    // year because 400 divides it. Days before 1970 are not parsed, though fromUnixSeconds below
    // can still produce one.
    const Case cases[] = {
        {"2026-12-25", true, 20261225}, {"20261225", true, 20261225},  {"2028-02-29", true, 20280229},
        {"2000-02-29", true, 20000229}, {"1970-01-01", true, 19700101}, {"2026-02-29", false, 0},
        {"1900-02-29", false, 0},       {"2026-13-01", false, 0},       {"2026-00-10", false, 0},
        {"2026-04-31", false, 0},       {"1969-12-31", false, 0},       {"2026-1-01", false, 0},
        {"2026_12_25", false, 0},       {"+0261225", false, 0},         {"", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<DailyDate> date = DailyDate::parse(c.text);
        EXPECT_EQ(date.has_value(), c.valid) << c.text;
        if (date) {
            EXPECT_EQ(date->number(), c.number) << c.text;
        }
    }
    // Day numbers and seconds since 1970 (values from `date -u -d ... +%s`).
    EXPECT_EQ(DailyDate::parse("1970-01-01")->dayNumber(), 0);
    // The division is exact: midnight UTC of that day is 20812 whole days after the start of 1970.
    EXPECT_EQ(DailyDate::parse("2026-12-25")->dayNumber(), 1798156800 / 86400);
    // The last second still belongs to the day, and one second before its midnight belongs to the
    // day before.
    EXPECT_EQ(DailyDate::fromUnixSeconds(1798156800 + 86399).text(), "2026-12-25");
    EXPECT_EQ(DailyDate::fromUnixSeconds(1798156800 - 1).text(), "2026-12-24");
    // Negative seconds must round down. Plain integer division would cut -1 / 86400 to 0 and give
    // 1970-01-01.
    EXPECT_EQ(DailyDate::fromUnixSeconds(-1).text(), "1969-12-31");
    // Every day of four centuries (leap years of every kind) counts on by one and back.
    DailyDate date = *DailyDate::parse("1970-01-01");
    // The Gregorian calendar repeats after 400 years, which hold 400 * 365 + 97 leap days = 146097
    // days, so the walk ends on 2370-01-01. The checks inside are ASSERTs so that one wrong day
    // stops the walk instead of failing thousands of times.
    for (int64_t n = 0; n < 146097; ++n) {
        ASSERT_EQ(date.dayNumber(), n) << date.text();
        ASSERT_EQ(DailyDate::fromDayNumber(n), date);
        const DailyDate next = date.plusDays(1);
        const bool monthEnds = date.day == DailyDate::daysInMonth(date.year, date.month);
        ASSERT_EQ(next.day, monthEnds ? 1 : date.day + 1) << date.text();
        date = next;
    }
    EXPECT_EQ(date.text(), "2370-01-01");
}

TEST(DailyLevels, KindsFollowTheSeasonsAndTheirNames) {
    struct Case {
        int cleared;
        const char* names;
    };
    // Most rows sit on the two sides of a step, such as 40 and 41 or 300 and 301, so moving a
    // threshold by one shows up. Kinds are only added as the count grows.
    const Case cases[] = {
        {0, "plain"},
        {40, "plain"},
        {41, "double"},
        {60, "double"},
        {61, "double,oneside"},
        {90, "double,oneside,warp"},
        {91, "double,oneside,warp,green"},
        {103, "double,oneside,warp,green,backward"},
        {150, "double,oneside,warp,green,backward"},
        {151, "double,oneside,warp,green,backward,red"},
        {300, "double,oneside,warp,green,backward,red"},
        {301, "double,oneside,warp,green,backward,red,onewaywarp"},
        {450, "double,oneside,warp,green,backward,red,onewaywarp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyKinds::names(DailyKinds::forClearedLevels(c.cleared)), c.names) << c.cleared;
        // Checks the way back as well, so names() and parse() have to agree, including on "plain"
        // for a set without special kinds.
        EXPECT_EQ(DailyKinds::parse(c.names), DailyKinds::forClearedLevels(c.cleared)) << c.names;
    }
    EXPECT_EQ(DailyKinds::parse("all"), DailyKinds::ALL);
    EXPECT_EQ(DailyKinds::parse("red,double"), DailyKinds::RED | DailyKinds::DOUBLE);
    // A kind brings the one it builds on.
    EXPECT_EQ(DailyKinds::parse("backward"), DailyKinds::BACKWARD | DailyKinds::GREEN);
    EXPECT_EQ(DailyKinds::parse("onewaywarp"), DailyKinds::ONE_WAY_WARP | DailyKinds::WARP);
    // An empty list, an unknown name, an empty item beside a comma and a wrong capital each make
    // the whole text invalid; nothing is skipped or partly accepted.
    for (const char* bad : {"", "sparkle", "double,", ",double", "double,,red", "Double"}) {
        EXPECT_FALSE(DailyKinds::parse(bad).has_value()) << bad;
    }
    EXPECT_EQ(DailyGenerator::seasonFileName(*DailyDate::parse("2026-12-25"), DailyKinds::ALL),
              "daily_20261225_k7f.xml");
}

// The day depends on its date and on the kinds: neighbouring days and other kinds differ.
TEST(DailyLevels, OtherDatesAndKindsGiveOtherLevels) {
    // Runs a fresh generator to its end and returns the whole day's text. The date is dereferenced
    // unchecked, so callers must pass a valid one.
    auto dayText = [](const char* date, unsigned kinds) {
        DailyGenerator generator(*DailyDate::parse(date), kinds);
        while (generator.step()) {
        }
        return generator.seasonText();
    };
    const std::string christmas = readFixture("daily_20261225_all.xml");
    // Each comparison changes just one input of the stored day: here the date, and below a single
    // kind bit.
    EXPECT_NE(dayText("2026-12-26", DailyKinds::ALL), christmas);
    EXPECT_NE(dayText("2026-12-25", DailyKinds::ALL & ~DailyKinds::ONE_WAY_WARP), christmas);
}

}  // namespace
