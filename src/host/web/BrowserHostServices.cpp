/*
 * Fills the host's action table with calls into the page's JavaScript. Showing the exit dialog
 * does not quit by itself: the confirmation comes back through the exported C function, which
 * leads to NativeGame::doExit.
 */
#include "host/web/BrowserHostServices.h"

#include <emscripten.h>

#include "app/MyGame.h"
#include "engine/web/BrowserCalls.h"
#include "game/NativeGame.h"

namespace {
const char* const EXIT_TEXT_KEY = "msg_confirm_exit";
const char* const EXIT_TEXT_DEFAULT = "Quit vorda?";
constexpr int VIBRATION_MS = 80;
}  // namespace

DesktopHostActions BrowserHostServices::actions() {
    DesktopHostActions actions;
    actions.showExitDialog = [] {
        vorda_web_show_exit_dialog(MyGame::getResString(EXIT_TEXT_KEY, EXIT_TEXT_DEFAULT).c_str(),
                                   MyGame::getResString("msg_button_ok", "OK").c_str(),
                                   MyGame::getResString("msg_button_cancel", "Cancel").c_str());
    };
    actions.openLink = [](const std::string& link) { vorda_web_open_link(link.c_str()); };
    actions.shareText = [](const std::string& text) { vorda_web_share(text.c_str()); };
    actions.vibrate = [] { vorda_web_vibrate(VIBRATION_MS); };
    return actions;
}

void BrowserHostServices::onExitConfirmed() { NativeGame::doExit(); }

// C linkage gives JavaScript an unmangled name to call, and EMSCRIPTEN_KEEPALIVE stops the linker
// from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void vorda_web_exit_confirmed() { BrowserHostServices::onExitConfirmed(); }
