package com.pelmora.game.vorda1;

/**
 * The test's window into the loaded game, from the library named by vorda.jni.probe (which needs
 * the phone library loaded first).
 */
final class HostCallProbe {
    static {
        System.load(System.getProperty("vorda.jni.probe"));
    }

    private HostCallProbe() {}

    static native boolean callGame(String operation, String text, int season, int level);
    static native boolean callHost(String name, String signature, Object[] args);
    static native boolean callOnMissingClass(String name);
    static native String versionString();
    static native String versionOfMissingClass();
    static native boolean shareFromNativeThread(String text);
    static native int storedInt(String key, int fallback);
    static native boolean mainLoopEnded();
    /** The game's own lines of the text, every character half the font size wide. */
    static native String[] wrapLines(String text, float fontSize, float width);
}
