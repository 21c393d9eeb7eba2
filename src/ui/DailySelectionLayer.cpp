/*
 * Builds the page for one day's generated levels and carries it from a missing level file to
 * playable cells. Setting up the page fixes the day, the kinds and the file path, then either
 * shows the cells at once from a cached file or starts a generator. While that runs, a repeating
 * timer polls it, updates one progress label, and on completion stores the file before the cells
 * appear. Touches and the day arrows leave the page by replacing the whole scene, so a page's day
 * never changes once it is set up.
 */
#include "ui/DailySelectionLayer.h"

#include <cmath>
#include <utility>

#include "app/MyGame.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/ImageMenuItem.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/SceneRunner.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "daily/DailyGenerator.h"
#include "daily/DailyKinds.h"
#include "daily/DailyProgress.h"
#include "daily/DailySeasonFile.h"
#include "play/PlayLayer.h"
#include "engine/Utils.h"

namespace {

constexpr int Z_BACKGROUND = 0;
constexpr int Z_CELL = 2;
constexpr int Z_CELL_TEXT = 3;
constexpr int Z_TITLE = 4;
constexpr int Z_BACK_MENU = 4;
constexpr float TITLE_FONT_SIZE = 40.0f;
constexpr float DATE_FONT_SIZE = 28.0f;
constexpr float INFO_FONT_SIZE = 24.0f;
constexpr float NUMBER_FONT_SIZE = 40.0f;
constexpr float STARS_FONT_SIZE = 20.0f;
const engine::Color3B WHITE{255, 255, 255};
const engine::Color3B STAR_GOLD{255, 214, 90};
constexpr float DAY_MENU_GAP = 20.0f;
// Starting and ending the poll both go by this name, so the two calls must use the same one.
const char* const POLL_TIMER = "daily_poll";

// Gives a fixed number of characters whatever the score: filled stars first, then hollow ones.
// With 2 stars, indexes 0 and 1 are filled and the rest are hollow.
std::string starsText(int stars) {
    std::string text;
    for (int i = 0; i < DailyProgress::MAX_STARS; ++i) text += i < stars ? "\u2605" : "\u2606";
    return text;
}

}  // namespace

// The worker's lambda uses this object's atomics and a raw pointer to its generator, so the thread
// must be joined before any member is destroyed. Destroying a std::thread that is still joinable
// would also end the program.
DailySelectionLayer::~DailySelectionLayer() { stopWorker(); }

std::shared_ptr<engine::Scene> DailySelectionLayer::scene() { return scene(today()); }

// If the page cannot be set up, the caller still gets a scene, only without the layer in it.
std::shared_ptr<engine::Scene> DailySelectionLayer::scene(const DailyDate& date) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<DailySelectionLayer>();
    if (layer->initPage(date)) scene->addChild(layer);
    return scene;
}

// A number that does not parse as a date falls back to today here; one that parses but can no
// longer be played is replaced by today in initPage.
std::shared_ptr<engine::Scene> DailySelectionLayer::sceneForRecord(int dateNumber) {
    const std::optional<DailyDate> date = DailyDate::parse(std::to_string(dateNumber));
    return scene(date ? *date : today());
}

DailyDate DailySelectionLayer::today() {
    const int64_t micros = engine::Clock::current().nowMicros();
    // Floor division, so that a clock before 1970 still gives the day it lies in.
    int64_t seconds = micros / 1'000'000;
    // Division truncates towards zero, so a negative remainder needs one second less: -1,500,000
    // micros gives -1 with remainder -500,000, and becomes -2.
    if (micros % 1'000'000 < 0) --seconds;
    return DailyDate::fromUnixSeconds(seconds);
}

unsigned DailySelectionLayer::playerKinds() { return DailyKinds::forClearedLevels(MyGame::getTotalClearedLevelCnt()); }

bool DailySelectionLayer::initPage(const DailyDate& date) {
    setTouchEnabled(true);
    // The clock is read once and passed on, so the choice of day, the state of the arrows and the
    // removal of old files agree even if midnight passes during setup.
    const DailyDate now = today();
    mDate = DailySeasonFile::isPlayable(date, now) ? date : now;
    mKinds = playerKinds();
    mPath = DailySeasonFile::pathFor(engine::FileSystem::current().getWritablePath(), mDate, mKinds);
    // Done before any worker starts or file is removed, so a page that fails to build leaves
    // nothing running behind it.
    if (!buildPage(now)) return false;
    // Days that left the week are of no more use; the week's files are kept whatever happens here.
    DailySeasonFile::removeExpired(engine::FileSystem::current().getWritablePath(), now);
    if (DailySeasonFile::isCached(mPath, mDate, mKinds)) {
        showLevels();
    } else {
        startGeneration();
    }
    return true;
}

bool DailySelectionLayer::buildPage(const DailyDate& now) {
    auto background = engine::Sprite::create(MyGame::getSprFileName("main_bg"));
    if (!background) return false;
    background->setPosition(MyGame::getCenterPt());
    addChild(background, Z_BACKGROUND);

    auto title = engine::Label::create(MyGame::getResString("daily_title", "Today's Levels"), MyGame::getFontName(),
                                       TITLE_FONT_SIZE);
    if (!title) return false;
    title->setColor(WHITE);
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(240.0f, 690.0f);
    addChild(title, Z_TITLE);

    auto date = engine::Label::create(mDate.text(), MyGame::getFontName(), DATE_FONT_SIZE);
    if (!date) return false;
    date->setColor(WHITE);
    date->setPosition(240.0f, 610.0f);
    addChild(date, Z_TITLE);

    auto back = engine::Menu::create();
    back->addItem(MyGame::makeMenuItem(this, "back_btn", &DailySelectionLayer::onMenu_back_btn, 0));
    back->setPosition(40.0f, 35.0f);
    addChild(back, Z_BACK_MENU);

    // The day before and the day after, each open only while it can be played.
    auto prev = MyGame::makeMenuItem(this, "page_prev", &DailySelectionLayer::onMenu_page_prev, TAG_DAY_PREV);
    auto next = MyGame::makeMenuItem(this, "page_next", &DailySelectionLayer::onMenu_page_next, TAG_DAY_NEXT);
    if (!prev || !next) return false;
    // The arrows are set for the day at build time and not updated later; the handlers ask the
    // clock again.
    prev->setEnabled(DailySeasonFile::isPlayable(mDate.plusDays(-1), now));
    next->setEnabled(DailySeasonFile::isPlayable(mDate.plusDays(1), now));
    auto days = engine::Menu::create({prev, next});
    if (!days) return false;
    days->layOutInRow(DAY_MENU_GAP);
    days->setPosition(405.0f, 35.0f);
    addChild(days, Z_BACK_MENU, TAG_DAY_MENU);
    return true;
}

// The counters and flags are reset before the thread exists, because the worker reads the stop
// flag before its first step and a leftover true would end it at once.
void DailySelectionLayer::startGeneration() {
    mGenerator = std::make_unique<DailyGenerator>(mDate, mKinds);
    mStepsDone = 0;
    mWorkerDone = false;
    mStopWorker = false;
    showProgress(0, DailyGenerator::stepsPlanned());
#ifndef __EMSCRIPTEN__
    // The worker gets the plain pointer, so it never reads the unique_ptr, which the frame later
    // moves from once the thread is joined.
    DailyGenerator* generator = mGenerator.get();
    mWorker = std::thread([this, generator] {
        while (!mStopWorker.load() && generator->step()) mStepsDone.store(generator->stepsDone());
        // The loop stores the count only after a step that returns true, so the count after the
        // last step is stored here.
        mStepsDone.store(generator->stepsDone());
        // Set last: once the frame sees it, the worker has nothing left to do and the join is
        // short.
        mWorkerDone.store(true);
    });
#endif
    schedule(POLL_TIMER, [this](float) { pollGeneration(); });
}

void DailySelectionLayer::pollGeneration() {
    if (!mGenerator) return;
#ifdef __EMSCRIPTEN__
    // No threads in the browser: one candidate a frame keeps each frame short.
    if (mGenerator->step()) {
        showProgress(mGenerator->stepsDone(), DailyGenerator::stepsPlanned());
        return;
    }
    // The last step has returned false, for success or failure alike; setting the flag lets the
    // web build fall through to the same finish as the threaded one.
    mWorkerDone = true;
#endif
    if (!mWorkerDone.load()) {
        showProgress(mStepsDone.load(), DailyGenerator::stepsPlanned());
        return;
    }
    finishGeneration();
}

// The order matters: the timer stops first, then the worker is joined, and only then is the
// generator read. In the web build there is no thread, so joinable() is false and the join is
// skipped.
void DailySelectionLayer::finishGeneration() {
    unschedule(POLL_TIMER);
    if (mWorker.joinable()) mWorker.join();
    // Moving it out makes isGenerating() false on every path below and frees the generator when
    // this method returns.
    std::unique_ptr<DailyGenerator> generator = std::move(mGenerator);
    if (generator->hasFailed() || !generator->isFinished()) {
        showFailure(generator->error());
        return;
    }
    std::string error;
    // The cells are shown only after the file is stored, since a level is opened by day, kinds and
    // number and not from the generator's memory.
    if (!DailySeasonFile::store(mPath, *generator, &error)) {
        showFailure(error);
        return;
    }
    showLevels();
}

// The flag is looked at only between steps, so the join waits for the step under way. Nothing is
// stored on this path: levels of a page left early are made afresh next time. Without a worker it
// does nothing beyond setting the flag.
void DailySelectionLayer::stopWorker() {
    mStopWorker = true;
    if (mWorker.joinable()) mWorker.join();
}

// Scales steps to levels, rounding down: with 50 steps planned, 25 done gives 25 * 5 / 50 = 2, and
// 5 shows only when all 50 are done. A plan of 0 gives 0 rather than a division by zero.
void DailySelectionLayer::showProgress(int done, int planned) {
    // The steps are candidates; a level can finish early, so the count of levels reads better.
    const int levels = planned > 0 ? done * DailyGenerator::LEVEL_CNT / planned : 0;
    // The text names the five levels itself (a table entry fills one number).
    static_assert(DailyGenerator::LEVEL_CNT == 5, "msg_daily_making says \"/5\"");
    const std::string text = Utils::fillNumber(MyGame::getResString("msg_daily_making", "Making today's levels... %d/5"), levels);
    // The first call creates the label; later polls find it by its tag and change only the text.
    auto* label = dynamic_cast<engine::Label*>(getChildByTag(TAG_PROGRESS));
    if (label == nullptr) {
        auto made = engine::Label::create(text, MyGame::getFontName(), INFO_FONT_SIZE);
        if (!made) return;
        made->setColor(WHITE);
        made->setPosition(240.0f, CELL_Y);
        addChild(made, Z_CELL_TEXT, TAG_PROGRESS);
        return;
    }
    label->setString(text);
}

// mShowsLevels stays false, so levelAt keeps giving 0 and touches on a failed page open nothing.
void DailySelectionLayer::showFailure(const std::string& error) {
    // The file is not stored, so the next visit tries again; the reason stays on the page.
    auto* label = dynamic_cast<engine::Label*>(getChildByTag(TAG_PROGRESS));
    if (label != nullptr) label->setString(MyGame::getResString("msg_daily_failed", "Today's levels could not be made.") + "\n" + error);
}

void DailySelectionLayer::showLevels() {
    if (engine::Node* progress = getChildByTag(TAG_PROGRESS)) removeChild(progress);
    DailyProgress progress(engine::KeyValueStore::current());
    for (int i = 0; i < DailyGenerator::LEVEL_CNT; ++i) {
        // Centres the row on x 240: LEVEL_CNT / 2 is 2, so the cells stand at 56, 148, 240, 332
        // and 424.
        const float x = 240.0f + CELL_STEP_X * static_cast<float>(i - DailyGenerator::LEVEL_CNT / 2);
        // Progress counts levels from 1, while the tags below count cells from 0.
        const int stars = progress.stars(mDate, i + 1);
        auto cell = engine::Sprite::create(MyGame::getSprFileName(stars > 0 ? "level_btn" : "level_btn_current"));
        if (cell) {
            cell->setPosition(x, CELL_Y);
            addChild(cell, Z_CELL, TAG_CELL + i);
        }
        if (auto number = engine::Label::create(Utils::string_format("%d", i + 1), MyGame::getFontName(), NUMBER_FONT_SIZE)) {
            number->setColor(WHITE);
            number->setPosition(x, CELL_Y + 8.0f);
            addChild(number, Z_CELL_TEXT);
        }
        if (auto starLabel = engine::Label::create(starsText(stars), MyGame::getFontName(), STARS_FONT_SIZE)) {
            starLabel->setColor(STAR_GOLD);
            starLabel->setPosition(x, CELL_Y - CELL_SIZE / 2.0f - 16.0f);
            addChild(starLabel, Z_CELL_TEXT, TAG_CELL_STARS + i);
        }
    }
    // The streak is asked for the page's day, which may be earlier than today.
    const int days = progress.streak(mDate);
    // One day reads "1 day", not "1 days": a key of its own, as each language words it.
    const std::string streak =
        days == 1 ? MyGame::getResString("msg_daily_streak_one", "Streak: 1 day")
                  : Utils::fillNumber(MyGame::getResString("msg_daily_streak", "Streak: %d days"), days);
    if (auto label = engine::Label::create(streak, MyGame::getFontName(), INFO_FONT_SIZE)) {
        label->setColor(WHITE);
        label->setPosition(240.0f, CELL_Y - CELL_SIZE - 40.0f);
        addChild(label, Z_CELL_TEXT, TAG_STREAK);
    }
    // Set last, as this is what lets levelAt find cells and so lets touches open levels.
    mShowsLevels = true;
}

// Cells are 90 wide and 92 apart, which leaves a gap of 2 that belongs to none: the first covers x
// from 11 up to 101, the second starts at 103, and x 102 gives 0. A cell whose sprite was not
// created is skipped.
int DailySelectionLayer::levelAt(const engine::Vec2& point) const {
    if (!mShowsLevels) return 0;
    for (int i = 0; i < DailyGenerator::LEVEL_CNT; ++i) {
        const engine::Node* cell = getChildByTag(TAG_CELL + i);
        if (cell == nullptr) continue;
        const engine::Vec2 center = cell->getPosition();
        const float half = CELL_SIZE / 2.0f;
        // Left and bottom edges belong to the cell, right and top edges do not.
        if (point.x >= center.x - half && point.x < center.x + half && point.y >= center.y - half &&
            point.y < center.y + half)
            return i + 1;
    }
    return 0;
}

bool DailySelectionLayer::onTouchBegan(const engine::Touch& touch) {
    mHoldingLevel = levelAt(touch.getLocation());
    // Always claimed, so the end of the touch comes here too.
    return true;
}

// Only the two ends of the touch count, so a finger may slide off a cell and back. The check for a
// level above 0 is needed because a touch that starts and ends outside the cells has 0 at both
// ends.
void DailySelectionLayer::onTouchEnded(const engine::Touch& touch) {
    const int level = levelAt(touch.getLocation());
    // Only a touch that went down and came up on the same cell opens it.
    if (level > 0 && level == mHoldingLevel) openLevel(level);
    mHoldingLevel = 0;
}

void DailySelectionLayer::onTouchCancelled(const engine::Touch&) { mHoldingLevel = 0; }

// Passes on the kinds the page was built with rather than asking for the player's current ones, so
// the level comes from the same set whose file this page checked or stored.
void DailySelectionLayer::openLevel(int level) {
    MyGame::playEffectForButton();
    engine::SceneRunner::current().replaceSceneWithFade(PlayLayer::scene(LevelRef::daily(mDate, mKinds, level)), FADE);
    // Back from the level rebuilds this day's page.
    MyGame::pushScene(SceneNames::DAILY_SELECTION, mDate.number(), level);
}

void DailySelectionLayer::onMenu_back_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::popScene(false);
}

// Paging between days leaves the navigation stack as it is, so back still returns to the seasons.
void DailySelectionLayer::onMenu_page_prev(engine::MenuItem*) {
    // The page may have stayed open past midnight, when the day before can have left the playable
    // week although its arrow is still enabled.
    if (!DailySeasonFile::isPlayable(mDate.plusDays(-1), today())) return;
    MyGame::playEffectForButton();
    engine::SceneRunner::current().replaceScene(DailySelectionLayer::scene(mDate.plusDays(-1)));
}

void DailySelectionLayer::onMenu_page_next(engine::MenuItem*) {
    if (!DailySeasonFile::isPlayable(mDate.plusDays(1), today())) return;
    MyGame::playEffectForButton();
    engine::SceneRunner::current().replaceScene(DailySelectionLayer::scene(mDate.plusDays(1)));
}
