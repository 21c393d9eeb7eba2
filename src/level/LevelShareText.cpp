/*
 * Collects level texts while LevelModel's shared encipher setting is switched on, so each way out
 * must restore it.
 */
#include "level/LevelShareText.h"

#include "level/LevelData.h"
#include "level/LevelModel.h"

std::string LevelShareText::levelElements(int season, int first, int last) {
    const bool encipherWas = LevelModel::isEncipherOnSave();
    LevelModel::setEncipherOnSave(true);
    std::string text;
    int number = 0;
    for (int level = first; level <= last; ++level) {
        LevelData data;
        if (!LevelModel::loadLevelData(season, level, true, data)) continue;
        // Only loaded levels advance the number: for 4 to 6 with 5 unreadable, they become 1 and
        // 2.
        text += LevelModel::getLevelDataString(++number, data);
    }
    LevelModel::setEncipherOnSave(encipherWas);
    return text;
}
