#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tSceneData.h"
#include "engine/Vec2.h"

namespace engine {
class ImageMenuItem;
class MenuItem;
}  // namespace engine

enum MyGameMode {
    MODE_NORMAL = 0,  // built-in seasons
    MODE_MASTER = 1,  // levels in a row for a score
    MODE_CUSTOM = 2,  // player-made levels and the editor
};

// The game-wide context: screen metrics, settings, progress, star points and mode. A class of
// static members only; it is never instantiated.
class MyGame {
public:
    MyGame() = delete;

    // Screen metrics. The design space is 480 x 800 units, y up, origin at the bottom left.
    static const engine::Vec2& getCenterPt() { return gCenterPt; }
    static int getCenterX() { return static_cast<int>(gScreenSize.width) / 2; }
    static int getCenterY() { return static_cast<int>(gScreenSize.height) / 2; }
    static const engine::Size& getScreenSize() { return gScreenSize; }
    static float getSx() { return gSx; }
    static float getSy() { return gSy; }
    static float getSm() { return gSm; }
    static const std::string& getFontName() { return gFontName; }
    // Scale factors from the content scale factor and the device frame in pixels.
    static void computeScaleFactors(float contentScaleFactor, const engine::Size& frameSize);
    // Accepts a message and shows nothing.
    static void msgbox(const std::string&) {}

    // The direction from one point to another as a clockwise angle in degrees from the x axis
    // (up -90, right 0, down 90, left 180), as arrow pictures are turned. (MyGameGeometry.cpp)
    static float getAngle(float x1, float y1, float x2, float y2);
    static float getAngle(engine::Vec2 from, engine::Vec2 to);

    // Settings and progress, persisted in the key-value store under keys named like the statics.
    static void loadSettings();
    static void saveSettings();

    static void setGameMode(MyGameMode mode) { gGameMode = mode; }
    static MyGameMode getGameMode() { return gGameMode; }
    static bool isNormalMode() { return gGameMode == MODE_NORMAL; }
    static bool isMasterMode() { return gGameMode == MODE_MASTER; }
    static bool isCustomMode() { return gGameMode == MODE_CUSTOM; }

    static bool calcScore(int level, int failedCnt);
    static int getScore() { return gScore; }
    static void setScore(int score) { gScore = score; }
    static int getHighScore() { return gHighScore; }
    static void setHighScore(int score) { gHighScore = score; }

    static int getHeldStarPoint() { return gHeldStarPoint; }
    static void setHeldStarPoint(int points) { gHeldStarPoint = points; }
    static bool consumStarPoint(int cost);

    static int getSeasonCleared() { return gSeasonCleared; }
    static int getLevelCleared() { return gLevelCleared; }
    static void setSeasonCleared(int seasons);
    static void setLevelCleared(int levels);
    static int getSeenCntOfLevelEditorHelp() { return gSeenCntOfLevelEditorHelp; }
    static void setSeenCntOfLevelEditorHelp(int count) { gSeenCntOfLevelEditorHelp = count; }

    static bool isSpeakerOn() { return gSpeakerOn; }
    static void setSpeakerOn(bool on) { gSpeakerOn = on; }
    static bool isVibratorOn() { return gVibratorOn; }
    static void setVibratorOn(bool on) { gVibratorOn = on; }
    // Bold marks on the board: larger symbols in special dots, wider line patterns, larger arrows.
    static bool isShapesOn() { return gShapesOn; }
    static void setShapesOn(bool on) { gShapesOn = on; }
    static bool isSaveLevelEncriptionOn() { return gSaveLevelEncriptionOn; }
    // The level store follows this setting on every save (LevelModel::setEncipherOnSave).
    static void setSaveLevelEncriptionOn(bool on);

    // Pages of 30 levels in the level selection.
    static int getMaxPage(int levelCnt);
    static int getPage(int season, int level);
    static int getLastClearedPage(int season);

    // Paid helps, remembered per season and level until the process ends.
    static bool isUsedItemShowHint(int season, int level);
    static bool isUsedItemShowSolution(int season, int level);
    static void setUsedItemShowHint(int season, int level);
    static void setUsedItemShowSolution(int season, int level);

    // Progress as one number of cleared levels across the built-in seasons (the host's view).
    static int getTotalClearedLevelCnt();
    static void setTotalClearedLevelCnt(int total);

    // Restores every run-time and persisted static to its value at process start (for tests and
    // for a fresh headless run).
    static void resetStateForTests();

    // ---- Application shell: start-up, navigation, text, pictures, sounds, host calls ----
    // (implemented in MyGameStartup.cpp, MyGameNavigation.cpp, MyGameText.cpp, MyGameHost.cpp)

    // Start-up: scale factors from the scene runner and the view, the five sounds preloaded,
    // settings loaded. Called once.
    static void init();
    // The application's version name as the host reports it.
    static std::string getVersionString();
    // Saves the settings, then ends the engine's main loop.
    static void doExit();

    // The navigation stack. A forward move replaces the scene, then pushes the scene it leaves;
    // going back pops the top record and builds that scene again at once.
    static void pushScene(const std::string& name, int season, int level);
    static void popScene(bool exitIfEmpty);
    static void throwScene(const std::string& name);
    // The back key (the phone's, Escape, the browser's): closes the frontmost dialog first, then
    // lets the scene's layer answer (see BackKeyHandler); else the exit confirmation on the main
    // scene and one step back everywhere else.
    static void pressBackKey();
    static bool isMainScene() { return gSceneStack.empty(); }
    static const std::vector<std::unique_ptr<tSceneData>>& getSceneStack() { return gSceneStack; }
    static void clearSceneStack() { gSceneStack.clear(); }

    // Text and pictures in the current language ("ko", "ja" or "en").
    static std::string getCurrLangString();
    static std::string getResString(const std::string& key, const std::string& defaultValue);
    static std::string getSprFileName(const std::string& name);
    // An image button of the picture `name` with its "_clicked" and "_disabled" variants (through
    // getSprFileName); pressing it calls the handler on the target with the button as the sender.
    // Null when the normal picture cannot be loaded.
    template <class T>
    static std::shared_ptr<engine::ImageMenuItem> makeMenuItem(T* target, const std::string& name,
                                                               void (T::*handler)(engine::MenuItem*), int tag) {
        return makeMenuItem(name, [target, handler](engine::MenuItem* sender) { (target->*handler)(sender); }, tag);
    }
    static std::shared_ptr<engine::ImageMenuItem> makeMenuItem(const std::string& name,
                                                               std::function<void(engine::MenuItem*)> handler,
                                                               int tag);

    // The five sound effects (only with the speaker on) and vibration (only with it switched on).
    static void playEffectForButton();
    static void playEffectForMenu();
    static void playEffectForClear();
    static void playEffectForClearAll();
    static void playEffectForGameOver();
    static void playVibrate();

    // Calls to the host application's services; a service the host lacks is skipped.
    static void showExitDlg();
    static void sendFeedback();
    static void shareCustomLevels(const std::string& text);
    static void showShareSolvedLevelDlg(int season, int level);
    static void showAdBanner();
    static void hideAdBanner();
    static void loadAdFullPage();
    static void showAdFullPage();
    static void showCloudPage();
    static void showRankingPage();
    static void submitClearedLevelCount();
    static void submitMastersRecords();
    // ---- end of the application shell block ----

private:
    static engine::Size gScreenSize;
    static engine::Vec2 gCenterPt;
    static float gSx;
    static float gSy;
    static float gSm;
    static std::string gFontName;

    static bool gSpeakerOn;
    static bool gVibratorOn;
    static bool gShapesOn;
    static int gSeasonCleared;
    static int gLevelCleared;
    static int gSeenCntOfLevelEditorHelp;
    static int gHighScore;
    static int gHeldStarPoint;

    static MyGameMode gGameMode;
    static int gScore;
    static bool gSaveLevelEncriptionOn;
    static std::map<int, bool> gUsedSolutionItems;
    static std::map<int, bool> gUsedHintItems;

    // ---- Application shell ----
    static std::vector<std::unique_ptr<tSceneData>> gSceneStack;
    // ---- end of the application shell block ----
};
