package com.pelmora.game.vorda1;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the phone's activity: each static method the game calls records the call with its
 * arguments. It has no hideAdBanner, so that call must be dropped; showCloudPage throws, and the
 * exception must not come back out of the native code.
 */
public final class MainActivity {
    private static final List<String> calls = new ArrayList<>();

    private MainActivity() {}

    static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static void showExitDlg() { record("showExitDlg()"); }
    public static void playVibrate() { record("playVibrate()"); }
    public static void sendFeedback() { record("sendFeedback()"); }
    public static void shareCustomLevels(String text) { record("shareCustomLevels(" + text + ")"); }
    public static void showShareSolvedLevelDlg(int season, int level) {
        record("showShareSolvedLevelDlg(" + season + "," + level + ")");
    }
    public static void showAdBanner() { record("showAdBanner()"); }
    public static void loadAdFullPage() { record("loadAdFullPage()"); }
    public static void showAdFullPage() { record("showAdFullPage()"); }
    public static void showCloudPage() {
        record("showCloudPage()");
        throw new IllegalStateException("the cloud page is not reachable");
    }
    public static void showRankingPage() { record("showRankingPage()"); }
    public static void submitClearedLevelCount() { record("submitClearedLevelCount()"); }
    public static void submitMastersRecords() { record("submitMastersRecords()"); }

    public static String getVersionName() { return "9.8.7-jvm"; }
}
