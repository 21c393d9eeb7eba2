#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "host/DesktopHost.h"

namespace engine {
class Node;
}

// What the desktop host does in a window, over the running scene: the exit confirmation as a
// dialog whose OK ends the game through the native exit entry point, links opened with xdg-open,
// shared texts put on the clipboard with a toast saying so, and vibration as a short shake of the
// picture. Advertisements show nothing.
class DesktopWindowServices {
public:
    DesktopWindowServices() = default;
    ~DesktopWindowServices();
    DesktopWindowServices(const DesktopWindowServices&) = delete;
    DesktopWindowServices& operator=(const DesktopWindowServices&) = delete;

    // The hooks for DesktopHost; they refer to this object, which must outlive the host's use.
    DesktopHostActions actions();

    // Shows the exit confirmation; when one shows already, closes it (the back key dismisses it,
    // as on the phone).
    void showExitDialog();
    // Starts `xdg-open LINK` without a shell; the link was checked by the host.
    void openLink(const std::string& link);
    void shareText(const std::string& text);
    // The text on the clipboard; empty when there is none or no clipboard.
    static std::string clipboardText();
    void vibrate();

    static constexpr float SHAKE_STEP = 0.04f;
    static constexpr float SHAKE_DISTANCE = 6.0f;

private:
    static engine::Node* dialogParent();
    void reapChildren();

    std::weak_ptr<engine::Node> mExitDialog;
    std::vector<pid_t> mChildren;
};
