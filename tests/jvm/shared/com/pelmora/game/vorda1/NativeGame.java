package com.pelmora.game.vorda1;

/**
 * The game's native entry points, as the app declares them, from the library named by the system
 * property vorda.jni.library (the JVM tests' stand-in for the app's class, which loads the library
 * by its name on the phone). Loading a library the JVM has already loaded, as the game test's
 * GameSurface does, is a no-op.
 */
public final class NativeGame {
    static {
        System.load(System.getProperty("vorda.jni.library"));
    }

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
