/*
 * Carries out the desktop's exit, link, share and vibrate requests, which arrive through the hooks
 * that actions() binds to this object. Dialog, toasts and shake all need the running scene, which
 * dialogParent() fetches anew for each request; without one they are skipped. openLink also starts
 * processes, whose ids stay in mChildren until reapChildren finds them ended.
 */
#include "host/desktop/DesktopWindowServices.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include "app/MyGame.h"
#include "engine/MoveTo.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/Sequence.h"
#include "game/NativeGame.h"
#include "app/FSAlertLayer.h"

extern char** environ;

namespace {
const char* const EXIT_TEXT_KEY = "msg_confirm_exit";
const char* const EXIT_TEXT_DEFAULT = "Quit vorda?";
}  // namespace

DesktopWindowServices::~DesktopWindowServices() {
    // WNOHANG collects children that have ended without blocking on one that still runs.
    for (pid_t pid : mChildren) waitpid(pid, nullptr, WNOHANG);
}

DesktopHostActions DesktopWindowServices::actions() {
    DesktopHostActions actions;
    actions.showExitDialog = [this] { showExitDialog(); };
    actions.openLink = [this](const std::string& link) { openLink(link); };
    actions.shareText = [this](const std::string& text) { shareText(text); };
    actions.vibrate = [this] { vibrate(); };
    return actions;
}

engine::Node* DesktopWindowServices::dialogParent() { return engine::SceneRunner::current().getRunningScene(); }

void DesktopWindowServices::showExitDialog() {
    // The weak pointer does not keep a closed dialog alive. One that is gone or has no parent
    // counts as closed, so a new one is shown.
    if (auto open = mExitDialog.lock(); open && open->getParent() != nullptr) {
        open->removeFromParent(true);
        mExitDialog.reset();
        return;
    }
    engine::Node* parent = dialogParent();
    if (parent == nullptr) return;
    FSAlertLayer::showDlgConfirm(MyGame::getResString(EXIT_TEXT_KEY, EXIT_TEXT_DEFAULT), parent,
                                 [] { NativeGame::doExit(); }, [] { MyGame::playEffectForButton(); });
    // The dialog just added is the parent's last child of the dialogs' z order.
    for (auto it = parent->getChildren().rbegin(); it != parent->getChildren().rend(); ++it) {
        if (dynamic_cast<FSAlertLayer*>(it->get()) != nullptr) {
            mExitDialog = *it;
            break;
        }
    }
}

void DesktopWindowServices::openLink(const std::string& link) {
    reapChildren();
    // The link is one argument of the program, never part of a shell command line.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns zero on success and an error number otherwise. The pid is kept because
    // an ended child stays a zombie until it is waited for.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) == 0) {
        mChildren.push_back(pid);
    } else if (engine::Node* parent = dialogParent()) {
        FSAlertLayer::showToast("No program to open\n" + link, parent, 2.0f, 18.0f, 0.5f);
    }
}

void DesktopWindowServices::shareText(const std::string& text) {
    engine::Node* parent = dialogParent();
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    // The text is on the clipboard even with no scene; only the toast is left out.
    if (parent == nullptr) return;
    FSAlertLayer::showToast(copied ? "Copied to the clipboard." : "The clipboard is not available.", parent, 2.0f,
                            20.0f, 0.5f);
}

std::string DesktopWindowServices::clipboardText() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    // Copied first, because SDL's buffer must be given back with SDL_free.
    std::string copy(text);
    SDL_free(text);
    return copy;
}

void DesktopWindowServices::vibrate() {
    engine::Node* scene = dialogParent();
    // A shake begun during another would take a shifted position as home and leave the scene
    // there.
    if (scene == nullptr || scene->getNumberOfRunningActions() > 0) return;
    const engine::Vec2 home = scene->getPosition();
    auto to = [&](float dx) { return engine::MoveTo::create(SHAKE_STEP, home + engine::Vec2(dx, 0.0f)); };
    // The offsets from home are 6, -6, 3, -3 and 0, in five steps of 0.04, so 0.2 in all; the last
    // one restores the position.
    scene->runAction(engine::Sequence::create(
        {to(SHAKE_DISTANCE), to(-SHAKE_DISTANCE), to(SHAKE_DISTANCE * 0.5f), to(-SHAKE_DISTANCE * 0.5f), to(0.0f)}));
}

void DesktopWindowServices::reapChildren() {
    // waitpid gives 0 while the child runs, which keeps it listed. Its pid (ended) or -1 (cannot
    // be waited for) removes it.
    std::erase_if(mChildren, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
