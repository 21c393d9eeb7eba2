package com.pelmora.game.vorda1;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL thread: a GLSurfaceView with a GL ES 2 context of the attributes the game asks for
 * (red, green, blue, alpha 8 bits, depth 24, stencil 8), whose renderer calls GameSurface, and
 * whose touches go to the game from the UI thread (the game queues them for its next frame).
 */
final class GameView extends GLSurfaceView {
    GameView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(8, 8, 8, 8, 24, 8);
        setPreserveEGLContextOnPause(true);
        setRenderer(new Renderer() {
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                GameSurface.nativeSurfaceCreated();
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                GameSurface.nativeSurfaceChanged(width, height);
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                GameSurface.nativeDrawFrame();
            }
        });
        setRenderMode(RENDERMODE_CONTINUOUSLY);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        int index = event.getActionIndex();
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                send(0, event, index);
                return true;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < event.getPointerCount(); i++) send(1, event, i);
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                send(2, event, index);
                return true;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < event.getPointerCount(); i++) send(3, event, i);
                return true;
            default:
                return super.onTouchEvent(event);
        }
    }

    private static void send(int action, MotionEvent event, int index) {
        GameSurface.nativeTouch(action, event.getPointerId(index), event.getX(index), event.getY(index));
    }
}
