#pragma once

// The names by which the navigation stack records a scene (and the game's layers call themselves
// in a node dump). Every place that names a scene uses these.
namespace SceneNames {
inline constexpr const char* MAIN_MENU = "MainMenuLayer";
inline constexpr const char* SEASON_SELECTION = "SeasonSelectionLayer";
inline constexpr const char* LEVEL_SELECTION = "LevelSelectionLayer";
inline constexpr const char* PLAY = "PlayLayer";
inline constexpr const char* LEVEL_EDITOR = "LevelEditorLayer";
inline constexpr const char* DAILY_SELECTION = "DailySelectionLayer";
}  // namespace SceneNames
