#pragma once

#include "host/DesktopHost.h"

// What the host's services do in a web page: the exit confirmation is a dialog of the page,
// feedback a mailto: link, the cloud and ranking pages open in a new tab, sharing puts the text
// on the clipboard (and offers the browser's share sheet where it has one), vibration goes to the
// Vibration API where there is one. Advertisements show nothing (the host drops them).
class BrowserHostServices {
public:
    BrowserHostServices() = delete;

    static DesktopHostActions actions();
    // The player confirmed the exit dialog.
    static void onExitConfirmed();
};
