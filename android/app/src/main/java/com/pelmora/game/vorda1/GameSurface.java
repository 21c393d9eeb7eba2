package com.pelmora.game.vorda1;

/**
 * The engine's entry points. Called on the GL thread, but for nativeTouch and nativeBackKey, which
 * may come from any thread.
 */
public final class GameSurface {
    static {
        System.loadLibrary("vorda_jni");
    }

    private GameSurface() {}

    public static native void nativeInit(String filesDir, String language, String version);
    public static native void nativeSurfaceCreated();
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeDrawFrame();
    public static native void nativeTouch(int action, int id, float x, float y);
    public static native void nativeBackKey();
    public static native void nativePause();
    public static native void nativeResume();
}
