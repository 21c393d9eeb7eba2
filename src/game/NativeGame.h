#pragma once

#include <string>

// The entry points the host application calls into the game (on the phone, through the native
// interface as NativeGame's methods; on a desktop, directly by the desktop host and the back key).
// They touch game state without locks: callers are on the thread that runs the frame loop.
class NativeGame {
public:
    NativeGame() = delete;

    static int getClearedLevelCnt();
    // Progress from a total count of cleared levels; not saved.
    static void setClearedLevelCnt(int total);
    static int getMasterHighScore();
    // Not saved.
    static void setMasterHighScore(int score);
    static bool isMainScene();
    static void popScene(bool exitIfEmpty);
    static void doExit();
    // The text of the key in the string table, or "Not found!".
    static std::string getResString(const std::string& key);

    // What the phone's back key does, as the phone host handles it: the frontmost dialog closes
    // first; else the exit confirmation on the main scene, one step back everywhere else.
    static void onBackKey();
};
