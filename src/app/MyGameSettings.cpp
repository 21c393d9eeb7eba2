// MyGame's settings, progress, star points and mode: the persisted values and their arithmetic.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/MyGame.h"
#include "engine/KeyValueStore.h"
#include "level/LevelModel.h"

namespace {

constexpr int BUILT_IN_SEASON_CNT = 3;
constexpr int LEVELS_PER_PAGE = 30;
constexpr int INITIAL_STAR_POINTS = 900;
// A level number stays below this, so season and level make one key of the used-item maps.
constexpr int ITEM_KEY_SEASON_FACTOR = 1000;
// Master-mode points of a level: the most without a failed attempt, one less for each of the
// first three failures.
constexpr int LEVEL_SCORE = 13;
constexpr int SCORED_FAILURES = 3;
// More levels than any season holds. Stored progress is cut to it when loaded, so that the total
// the host reads (the built-in seasons' counts plus this) stays far inside an int.
constexpr int MAX_LEVEL_CLEARED = 1'000'000;

int itemKey(int season, int level) { return season * ITEM_KEY_SEASON_FACTOR + level; }

int builtInLevelCnt(int season) { return LevelModel::getLevelCnt(season, false); }

}  // namespace

bool MyGame::gSpeakerOn = true;
bool MyGame::gVibratorOn = true;
bool MyGame::gShapesOn = false;
int MyGame::gSeasonCleared = 0;
int MyGame::gLevelCleared = 0;
int MyGame::gSeenCntOfLevelEditorHelp = 0;
int MyGame::gHighScore = 0;
int MyGame::gHeldStarPoint = INITIAL_STAR_POINTS;

MyGameMode MyGame::gGameMode = MODE_NORMAL;
int MyGame::gScore = 0;
bool MyGame::gSaveLevelEncriptionOn = true;
std::map<int, bool> MyGame::gUsedSolutionItems;
std::map<int, bool> MyGame::gUsedHintItems;

void MyGame::loadSettings() {
    engine::KeyValueStore& store = engine::KeyValueStore::current();
    gSpeakerOn = store.getBool("gSpeakerOn", gSpeakerOn);
    gVibratorOn = store.getBool("gVibratorOn", gVibratorOn);
    gShapesOn = store.getBool("gShapesOn", gShapesOn);
    gSeasonCleared = std::max(0, store.getInt("gSeasonCleared", gSeasonCleared));
    gLevelCleared = std::clamp(store.getInt("gLevelCleared", gLevelCleared), 0, MAX_LEVEL_CLEARED);
    gSeenCntOfLevelEditorHelp = store.getInt("gSeenCntOfLevelEditorHelp", gSeenCntOfLevelEditorHelp);

    // The older progress format counted cleared levels across all seasons in gLevelCleared. It is
    // converted only when both season sizes are known: with a season file missing its count is 0,
    // and every store would then be rewritten as two seasons cleared.
    const int count1 = builtInLevelCnt(1);
    const int count2 = builtInLevelCnt(2);
    if (gSeasonCleared == 0 && count1 > 0 && count2 > 0) {
        bool converted = false;
        if (gLevelCleared >= count1 + count2) {
            gLevelCleared -= count1 + count2;
            gSeasonCleared = 2;
            converted = true;
        } else if (gLevelCleared >= count1) {
            gLevelCleared -= count1;
            gSeasonCleared = 1;
            converted = true;
        }
        if (converted) {
            store.setInt("gSeasonCleared", gSeasonCleared);
            store.setInt("gLevelCleared", gLevelCleared);
        }
    }

    gHighScore = std::max(0, store.getInt("gHighScore", gHighScore));
    gHeldStarPoint = store.getInt("gHeldStarPoint", gHeldStarPoint);
}

void MyGame::saveSettings() {
    engine::KeyValueStore& store = engine::KeyValueStore::current();
    store.setBool("gSpeakerOn", gSpeakerOn);
    store.setBool("gVibratorOn", gVibratorOn);
    store.setBool("gShapesOn", gShapesOn);
    store.setInt("gSeasonCleared", gSeasonCleared);
    store.setInt("gLevelCleared", gLevelCleared);
    store.setInt("gSeenCntOfLevelEditorHelp", gSeenCntOfLevelEditorHelp);
    store.setInt("gHighScore", gHighScore);
    store.setInt("gHeldStarPoint", gHeldStarPoint);
}

void MyGame::setSaveLevelEncriptionOn(bool on) {
    gSaveLevelEncriptionOn = on;
    LevelModel::setEncipherOnSave(on);
}

bool MyGame::calcScore(int /*level*/, int failedCnt) {
    if (!isMasterMode()) return false;
    gScore += LEVEL_SCORE - std::min(failedCnt, SCORED_FAILURES);
    if (gScore > gHighScore) gHighScore = gScore;
    return true;
}

bool MyGame::consumStarPoint(int cost) {
    if (gHeldStarPoint < cost) return false;
    gHeldStarPoint -= cost;
    return true;
}

void MyGame::setSeasonCleared(int seasons) { gSeasonCleared = std::clamp(seasons, 0, BUILT_IN_SEASON_CNT); }

void MyGame::setLevelCleared(int levels) { gLevelCleared = std::max(0, levels); }

int MyGame::getMaxPage(int levelCnt) {
    if (levelCnt <= 0) return 0;
    // In 64 bits: the sum would overflow for the largest counts.
    return static_cast<int>((static_cast<long long>(levelCnt) + LEVELS_PER_PAGE - 1) / LEVELS_PER_PAGE);
}

int MyGame::getPage(int season, int level) {
    season = std::max(season, 1);
    const int count = LevelModel::getLevelCnt(std::min(season, BUILT_IN_SEASON_CNT), isCustomMode());
    level = std::max(level, 1);
    const double page = std::ceil(static_cast<double>(std::min(count, level)) / LEVELS_PER_PAGE);
    if (page <= 0) return 1;
    const double lastPage = std::ceil(static_cast<double>(count) / LEVELS_PER_PAGE);
    return static_cast<int>(std::min(page, lastPage));
}

int MyGame::getLastClearedPage(int season) {
    season = std::max(season, 1);
    // A fully cleared season opens on its first page; the others on the page of the next level.
    const int level = gSeasonCleared < season ? gLevelCleared + 1 : 1;
    return getPage(season, level);
}

bool MyGame::isUsedItemShowHint(int season, int level) {
    return gUsedHintItems.count(itemKey(season, level)) != 0;
}

bool MyGame::isUsedItemShowSolution(int season, int level) {
    return gUsedSolutionItems.count(itemKey(season, level)) != 0;
}

void MyGame::setUsedItemShowHint(int season, int level) { gUsedHintItems[itemKey(season, level)] = true; }

void MyGame::setUsedItemShowSolution(int season, int level) {
    // A paid solution shows the start dot too, so the hint counts as paid as well.
    gUsedSolutionItems[itemKey(season, level)] = true;
    gUsedHintItems[itemKey(season, level)] = true;
}

int MyGame::getTotalClearedLevelCnt() {
    // Only the built-in seasons have levels to count, whatever the stored progress claims; the
    // sum saturates instead of wrapping.
    int64_t total = gLevelCleared;
    const int seasons = std::min(gSeasonCleared, BUILT_IN_SEASON_CNT);
    for (int season = 1; season <= seasons; ++season) total += builtInLevelCnt(season);
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

void MyGame::setTotalClearedLevelCnt(int total) {
    gSeasonCleared = BUILT_IN_SEASON_CNT;
    for (int season = 1; season <= BUILT_IN_SEASON_CNT; ++season) {
        const int count = builtInLevelCnt(season);
        if (total < count) {
            gSeasonCleared = season - 1;
            break;
        }
        total -= count;
    }
    gLevelCleared = std::max(0, total);
}

void MyGame::resetStateForTests() {
    // Screen metrics: a test that sets another frame or scale must not change the next test's.
    gScreenSize = engine::Size{480.0f, 800.0f};
    gCenterPt = engine::Vec2{240.0f, 400.0f};
    gSx = 1.0f;
    gSy = 1.0f;
    gSm = 1.0f;
    gFontName = "DroidSans";
    gSceneStack.clear();

    gSpeakerOn = true;
    gVibratorOn = true;
    gShapesOn = false;
    gSeasonCleared = 0;
    gLevelCleared = 0;
    gSeenCntOfLevelEditorHelp = 0;
    gHighScore = 0;
    gHeldStarPoint = INITIAL_STAR_POINTS;
    gGameMode = MODE_NORMAL;
    gScore = 0;
    setSaveLevelEncriptionOn(true);
    gUsedSolutionItems.clear();
    gUsedHintItems.clear();
}
