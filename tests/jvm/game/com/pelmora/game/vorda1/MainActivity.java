package com.pelmora.game.vorda1;

import java.util.ArrayList;
import java.util.List;

/**
 * The host methods the game calls, as the phone's activity has them: each records the call; the
 * exit dialog goes to the UI thread, which answers it as a player who confirms would (doExit, on
 * the GL thread). The phone's activity does the same with a real dialog.
 */
public final class MainActivity {
    private static final List<String> calls = new ArrayList<>();
    private static volatile GlView view;
    private static volatile boolean confirmExit;

    private MainActivity() {}

    static void attach(GlView glView) { view = glView; }

    /** Whether the exit dialog is answered with "yes". */
    static void setConfirmExit(boolean confirm) { confirmExit = confirm; }

    static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    static synchronized boolean hasCall(String call) { return calls.contains(call); }

    private static synchronized void record(String call) { calls.add(call); }

    private static void checkGlThread(String method) {
        if (view == null || !view.isGlThread()) record("off-thread " + method);
    }

    public static void showExitDlg() {
        checkGlThread("showExitDlg");
        record("showExitDlg()");
        if (!confirmExit) return;
        GlView glView = view;
        Thread ui = new Thread(() -> glView.queueEvent(NativeGame::doExit), "exit dialog");
        ui.start();
    }

    public static void playVibrate() { record("playVibrate()"); }
    public static void sendFeedback() { record("sendFeedback()"); }
    public static void shareCustomLevels(String text) { record("shareCustomLevels(" + text + ")"); }
    public static void showShareSolvedLevelDlg(int season, int level) {
        record("showShareSolvedLevelDlg(" + season + "," + level + ")");
    }
    public static void showAdBanner() { checkGlThread("showAdBanner"); record("showAdBanner()"); }
    public static void hideAdBanner() { record("hideAdBanner()"); }
    public static void loadAdFullPage() { record("loadAdFullPage()"); }
    public static void showAdFullPage() { record("showAdFullPage()"); }
    public static void showCloudPage() { record("showCloudPage()"); }
    public static void showRankingPage() { record("showRankingPage()"); }
    public static void submitClearedLevelCount() { record("submitClearedLevelCount()"); }
    public static void submitMastersRecords() { record("submitMastersRecords()"); }
}
