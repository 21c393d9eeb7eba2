package com.pelmora.game.vorda1;

import java.util.ArrayDeque;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.function.Supplier;

/**
 * The GL thread, as the phone's GLSurfaceView runs it: an EGL context current on it, the renderer's
 * three calls (surface created, surface changed, draw frame at every refresh), events handed over
 * from other threads with queueEvent, and pause / resume, which may lose the context.
 */
final class GlView {
    private final int width;
    private final int height;
    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private final Thread thread;
    private volatile boolean rendering = true;
    private volatile boolean running = true;
    private volatile boolean loseContextOnResume;
    private volatile boolean needsSurface = true;
    private volatile long frames;
    private volatile String failure;

    GlView(int width, int height) {
        this.width = width;
        this.height = height;
        this.thread = new Thread(this::loop, "GLThread");
    }

    void start() { thread.start(); }

    boolean isGlThread() { return Thread.currentThread() == thread; }

    long frames() { return frames; }

    String failure() { return failure; }

    void queueEvent(Runnable event) {
        synchronized (events) {
            events.add(event);
        }
    }

    /** Runs the function on the GL thread and waits for its result. */
    <T> T onGlThread(Supplier<T> function) throws Exception {
        CompletableFuture<T> result = new CompletableFuture<>();
        queueEvent(() -> {
            try {
                result.complete(function.get());
            } catch (Throwable t) {
                result.completeExceptionally(t);
            }
        });
        return result.get(20, TimeUnit.SECONDS);
    }

    /** Waits until this many more frames were drawn. */
    void waitFrames(int count) throws InterruptedException {
        long until = frames + count;
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        while (frames < until && System.nanoTime() < deadline && failure == null) Thread.sleep(2);
    }

    /** The GL thread stops drawing; the activity tells the game with nativePause. */
    void onPause() { rendering = false; }

    /** Drawing resumes; with a lost context the renderer hears "surface created" again. */
    void onResume(boolean contextLost) {
        loseContextOnResume = contextLost;
        needsSurface = contextLost;
        rendering = true;
    }

    void stop() throws InterruptedException {
        running = false;
        thread.join(20000);
    }

    private void loop() {
        if (!TestContext.create(width, height)) {
            failure = "no EGL context";
            return;
        }
        while (running) {
            Runnable event;
            while ((event = nextEvent()) != null) event.run();
            if (!rendering) {
                pauseBriefly();
                continue;
            }
            if (needsSurface) {
                if (loseContextOnResume && !TestContext.replace()) {
                    failure = "the context could not be replaced";
                    return;
                }
                loseContextOnResume = false;
                needsSurface = false;
                GameSurface.nativeSurfaceCreated();
                GameSurface.nativeSurfaceChanged(width, height);
            }
            GameSurface.nativeDrawFrame();
            frames++;
            pauseBriefly();
        }
        TestContext.destroy();
    }

    private Runnable nextEvent() {
        synchronized (events) {
            return events.poll();
        }
    }

    // About one refresh of a 60 Hz screen.
    private static void pauseBriefly() {
        try {
            Thread.sleep(16);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
