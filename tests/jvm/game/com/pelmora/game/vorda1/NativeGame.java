package com.pelmora.game.vorda1;

/** The game's native entry points (loaded with GameSurface's library). */
public final class NativeGame {
    private NativeGame() {}

    public static native int getClearedLevelCnt();
    public static native void setClearedLevelCnt(int total);
    public static native int getMasterHighScore();
    public static native void setMasterHighScore(int score);
    public static native boolean isMainScene();
    public static native void popScene(boolean exitIfEmpty);
    public static native void doExit();
    public static native String getResString(String key);
}
