/*
 * Turns a recorded scene back into a live one: rebuild finds the row with the record's scene name
 * and lets its builder pick the fields it needs. A scene without a row cannot be rebuilt, so a new
 * one has to be added to the table.
 */
#include "app/SceneTable.h"

#include <string_view>

#include "app/MyGame.h"
#include "app/SceneNames.h"
#include "play/PlayLayer.h"
#include "ui/DailySelectionLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/MainMenuLayer.h"
#include "ui/SeasonSelectionLayer.h"

namespace {
// The builders capture nothing, which lets the lambdas become plain function pointers in a
// constexpr table.
struct SceneEntry {
    std::string_view name;
    std::shared_ptr<engine::Scene> (*build)(const tSceneData& record);
};

// The season selection always reopens on its first page; the level selection on the page that
// holds the recorded level.
constexpr SceneEntry SCENES[] = {
    {SceneNames::MAIN_MENU, [](const tSceneData&) { return MainMenuLayer::scene(); }},
    {SceneNames::SEASON_SELECTION, [](const tSceneData&) { return SeasonSelectionLayer::scene(1); }},
    {SceneNames::LEVEL_SELECTION,
     [](const tSceneData& r) { return LevelSelectionLayer::scene(r.season, MyGame::getPage(r.season, r.level)); }},
    {SceneNames::DAILY_SELECTION, [](const tSceneData& r) { return DailySelectionLayer::sceneForRecord(r.season); }},
    {SceneNames::PLAY, [](const tSceneData& r) { return PlayLayer::scene(r.season, r.level); }},
};
}  // namespace

std::shared_ptr<engine::Scene> SceneTable::rebuild(const tSceneData& record) {
    for (const SceneEntry& entry : SCENES) {
        if (entry.name == record.sceneName) return entry.build(record);
    }
    // Null means that no row has the recorded name.
    return nullptr;
}
