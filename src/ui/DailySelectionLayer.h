#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/SceneNames.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "daily/DailyDate.h"

class DailyGenerator;

namespace engine {
class Label;
class MenuItem;
struct Touch;
}  // namespace engine

// Today's five generated levels. The day is the UTC date of the game's clock, the kinds of line
// and dot those the player has met in the built-in seasons. When the day's file is not in the
// data dir yet, the levels are made off the frame (a worker thread; in the web build, which has
// no threads, one generator step a frame) while a label shows how far it got; the file is then
// kept for the week and the five cells show with the stars earned on each and the streak of days.
// A cell opens its level in the play scene (the finger goes down and comes up on it); the arrows
// go to the day before and after, within the week that stays playable and never past today.
class DailySelectionLayer : public engine::Layer {
public:
    static constexpr float FADE = 0.2f;
    static constexpr float CELL_SIZE = 90.0f;
    static constexpr float CELL_Y = 430.0f;
    static constexpr float CELL_STEP_X = 92.0f;
    // Tags of the labels the page shows, so tests and later steps find them.
    static constexpr int TAG_PROGRESS = 2000;
    static constexpr int TAG_STREAK = 2001;
    static constexpr int TAG_CELL = 2100;        // + level index 0..4
    static constexpr int TAG_CELL_STARS = 2200;  // + level index 0..4
    static constexpr int TAG_DAY_MENU = 2300;
    static constexpr int TAG_DAY_PREV = 2301;
    static constexpr int TAG_DAY_NEXT = 2302;

    ~DailySelectionLayer() override;

    // Today's page, or the page of a day; a day that cannot be played today (older than the week,
    // or after today) gives today's page.
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<engine::Scene> scene(const DailyDate& date);
    // The page a navigation record names: its season holds the day as YYYYMMDD.
    static std::shared_ptr<engine::Scene> sceneForRecord(int dateNumber);
    // The day and kinds the page shows (today's, from the clock and the player's progress).
    static DailyDate today();
    static unsigned playerKinds();

    virtual bool initPage(const DailyDate& date);
    std::string className() const override { return SceneNames::DAILY_SELECTION; }

    const DailyDate& getDate() const { return mDate; }
    unsigned getKinds() const { return mKinds; }
    const std::string& getSeasonPath() const { return mPath; }
    bool isGenerating() const { return mGenerator != nullptr; }
    bool showsLevels() const { return mShowsLevels; }

    // The level (1 to 5) whose cell holds the point, or 0.
    int levelAt(const engine::Vec2& point) const;

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    void onMenu_back_btn(engine::MenuItem* sender);
    void onMenu_page_prev(engine::MenuItem* sender);
    void onMenu_page_next(engine::MenuItem* sender);

private:
    bool buildPage(const DailyDate& today);
    void openLevel(int level);
    void startGeneration();
    void pollGeneration();
    void finishGeneration();
    void stopWorker();
    void showProgress(int done, int planned);
    void showLevels();
    void showFailure(const std::string& error);

    DailyDate mDate{};
    unsigned mKinds = 0;
    std::string mPath;
    bool mShowsLevels = false;
    // The level whose cell the finger went down on, or 0.
    int mHoldingLevel = 0;
    // The generator belongs to the worker while it runs: the frame reads only the two atomics
    // and touches the generator again once the worker has been joined.
    std::unique_ptr<DailyGenerator> mGenerator;
    std::thread mWorker;
    std::atomic<int> mStepsDone{0};
    std::atomic<bool> mWorkerDone{false};
    std::atomic<bool> mStopWorker{false};
};
