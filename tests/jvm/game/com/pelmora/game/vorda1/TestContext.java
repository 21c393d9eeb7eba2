package com.pelmora.game.vorda1;

/**
 * The test's stand-in for the phone's EGL surface, from the native helper named by the system
 * property vorda.jvm.gl: an offscreen GL ES 2 context made current on the calling thread.
 */
final class TestContext {
    static {
        System.load(System.getProperty("vorda.jvm.gl"));
    }

    private TestContext() {}

    static native boolean create(int width, int height);
    /** The context is lost with every GL object in it; a new one is made current. */
    static native boolean replace();
    /** The frame drawn so far: width x height ARGB pixels, top row first. */
    static native int[] readPixels();
    static native void destroy();
}
