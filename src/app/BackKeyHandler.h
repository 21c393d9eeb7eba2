#pragma once

// A scene's layer that answers the back key itself before the navigation stack does (the editor,
// which asks before unsaved changes are dropped). True when it took the key.
class BackKeyHandler {
public:
    virtual bool onBackKey() = 0;

protected:
    ~BackKeyHandler() = default;
};
