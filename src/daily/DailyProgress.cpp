#include "daily/DailyProgress.h"

#include "daily/DailyGenerator.h"

namespace {

constexpr int BITS_PER_LEVEL = 2;
constexpr int LEVEL_MASK = (1 << BITS_PER_LEVEL) - 1;
constexpr int ALL_LEVELS_MASK = (1 << (BITS_PER_LEVEL * DailyGenerator::LEVEL_CNT)) - 1;

}  // namespace

std::string DailyProgress::keyFor(const DailyDate& date) { return "daily." + std::to_string(date.number()); }

int DailyProgress::packed(const DailyDate& date) const {
    // Bits beyond the five levels (a value written by hand, say) mean nothing and are ignored.
    return mStore.getInt(keyFor(date), 0) & ALL_LEVELS_MASK;
}

int DailyProgress::stars(const DailyDate& date, int level) const {
    if (level < 1 || level > DailyGenerator::LEVEL_CNT) return 0;
    return (packed(date) >> (BITS_PER_LEVEL * (level - 1))) & LEVEL_MASK;
}

bool DailyProgress::recordClear(const DailyDate& date, int level, int newStars) {
    if (level < 1 || level > DailyGenerator::LEVEL_CNT || newStars < 1 || newStars > MAX_STARS) return false;
    if (newStars <= stars(date, level)) return true;
    const int shift = BITS_PER_LEVEL * (level - 1);
    const int value = (packed(date) & ~(LEVEL_MASK << shift)) | (newStars << shift);
    mStore.setInt(keyFor(date), value);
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
    DailyDate day = clearedCount(today) > 0 ? today : today.plusDays(-1);
    int count = 0;
    while (count < MAX_STREAK_DAYS && clearedCount(day) > 0) {
        ++count;
        day = day.plusDays(-1);
    }
    return count;
}

std::string DailyProgress::shareText(const DailyDate& date) const {
    std::string text = "Today " + date.text() + ":";
    for (int level = 1; level <= DailyGenerator::LEVEL_CNT; ++level) {
        const int got = stars(date, level);
        text += " ";
        for (int s = 0; s < MAX_STARS; ++s) text += s < got ? "\u2605" : "\u2606";
    }
    return text + " (" + std::to_string(starCount(date)) + "/" +
           std::to_string(MAX_STARS * DailyGenerator::LEVEL_CNT) + ")";
}
