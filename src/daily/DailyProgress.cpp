/*
 * Keeps star results in the key-value store and derives the counts, the streak and the share line
 * from it afresh on every call. All reading goes through stars, which turns unusable values into
 * 0, so the totals can add its results without checks of their own. recordClear is the one writer.
 */
#include "daily/DailyProgress.h"

#include "daily/DailyGenerator.h"

std::string DailyProgress::keyFor(const DailyDate& date, int level) {
    return "daily." + std::to_string(date.number()) + "." + std::to_string(level);
}

int DailyProgress::stars(const DailyDate& date, int level) const {
    if (level < 1 || level > DailyGenerator::LEVEL_CNT) return 0;
    // A value out of range (written by hand, say) counts as no clear.
    const int stored = mStore.getInt(keyFor(date, level), 0);
    return stored >= 1 && stored <= MAX_STARS ? stored : 0;
}

bool DailyProgress::recordClear(const DailyDate& date, int level, int newStars) {
    if (level < 1 || level > DailyGenerator::LEVEL_CNT || newStars < 1 || newStars > MAX_STARS) return false;
    // The comparison uses the filtered value, so a stored 9 reads as 0 and any valid result
    // replaces it. An equal or lower result writes nothing but still reports success.
    if (newStars <= stars(date, level)) return true;
    mStore.setInt(keyFor(date, level), newStars);
    return true;
}

int DailyProgress::clearedCount(const DailyDate& date) const {
    int count = 0;
    for (int level = 1; level <= DailyGenerator::LEVEL_CNT; ++level) count += stars(date, level) > 0 ? 1 : 0;
    return count;
}

int DailyProgress::starCount(const DailyDate& date) const {
    int count = 0;
    for (int level = 1; level <= DailyGenerator::LEVEL_CNT; ++level) count += stars(date, level);
    return count;
}

int DailyProgress::streak(const DailyDate& today) const {
    // With today empty and the two days before it cleared, counting starts yesterday and gives 2;
    // with yesterday empty too, the loop ends at once with 0.
    DailyDate day = clearedCount(today) > 0 ? today : today.plusDays(-1);
    int count = 0;
    while (count < MAX_STREAK_DAYS && clearedCount(day) > 0) {
        ++count;
        day = day.plusDays(-1);
    }
    return count;
}

std::string DailyProgress::shareText(const DailyDate& date) const {
    std::string text = "vorda " + date.text() + ":";
    for (int level = 1; level <= DailyGenerator::LEVEL_CNT; ++level) {
        const int got = stars(date, level);
        text += " ";
        for (int s = 0; s < MAX_STARS; ++s) text += s < got ? "\u2605" : "\u2606";
    }
    return text + " (" + std::to_string(starCount(date)) + "/" +
           std::to_string(MAX_STARS * DailyGenerator::LEVEL_CNT) + ")";
}
