package com.pelmora.game.vorda1;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.graphics.Color;
import android.graphics.Paint;
import android.graphics.Typeface;
import android.media.AudioAttributes;
import android.media.SoundPool;
import java.io.IOException;
import java.io.InputStream;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The services the engine asks of the host, called on the GL thread: assets from the package
 * (AssetManager), text drawn by android.graphics, sound effects through SoundPool (the game has
 * no background music of its own; pause and resume reach SoundPool's streams), and the end of
 * the game, which finishes the activity.
 */
public final class GamePlatform {
    private static MainActivity activity;
    private static AssetManager assets;
    private static SoundPool pool;
    private static final Map<String, Integer> sounds = new HashMap<>();

    private GamePlatform() {}

    static void attach(MainActivity owner) {
        activity = owner;
        assets = owner.getAssets();
        if (pool == null) {
            pool = new SoundPool.Builder()
                    .setMaxStreams(8)
                    .setAudioAttributes(new AudioAttributes.Builder().setUsage(AudioAttributes.USAGE_GAME).build())
                    .build();
        }
    }

    public static byte[] readAsset(String path) {
        try (InputStream in = assets.open(path)) {
            java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
            byte[] buffer = new byte[16384];
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            return out.toByteArray();
        } catch (IOException e) {
            return null;
        }
    }

    /** The text wrapped to the width (0: one line per paragraph) in white on transparent. */
    public static int[] renderText(String text, String font, float size, int width, int height, int hAlign, int vAlign) {
        Paint paint = new Paint(Paint.ANTI_ALIAS_FLAG);
        paint.setTypeface(Typeface.create(font, Typeface.NORMAL));
        paint.setTextSize(size);
        paint.setColor(Color.WHITE);
        Paint.FontMetricsInt metrics = paint.getFontMetricsInt();
        int lineHeight = metrics.descent - metrics.ascent;
        // Wrapped where the game's own layout wraps: Japanese has no spaces to break at.
        List<String> lines = LineBreaker.wrap(text, width, paint::measureText);
        float textWidth = 0;
        for (String line : lines) textWidth = Math.max(textWidth, paint.measureText(line));
        int w = width > 0 ? width : Math.max(1, (int) Math.ceil(textWidth));
        int h = height > 0 ? height : Math.max(1, lineHeight * lines.size());

        Bitmap bitmap = Bitmap.createBitmap(w, h, Bitmap.Config.ARGB_8888);
        Canvas canvas = new Canvas(bitmap);
        int blockHeight = lineHeight * lines.size();
        int top = vAlign == 1 ? (h - blockHeight) / 2 : vAlign == 2 ? h - blockHeight : 0;
        for (int i = 0; i < lines.size(); i++) {
            float lineWidth = paint.measureText(lines.get(i));
            float x = hAlign == 1 ? (w - lineWidth) / 2 : hAlign == 2 ? w - lineWidth : 0;
            canvas.drawText(lines.get(i), x, top + i * lineHeight - metrics.ascent, paint);
        }
        int[] result = new int[2 + w * h];
        result[0] = w;
        result[1] = h;
        // getPixels gives ARGB colours not multiplied by alpha.
        bitmap.getPixels(result, 2, w, 0, 0, w, h);
        bitmap.recycle();
        return result;
    }

    public static void preloadEffect(String path) { load(path); }

    public static int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
        int sound = load(path);
        if (sound == 0) return -1;
        float left = gain * Math.min(1f, 1f - pan);
        float right = gain * Math.min(1f, 1f + pan);
        int stream = pool.play(sound, left, right, 1, loop ? -1 : 0, Math.max(0.5f, Math.min(2f, pitch)));
        return stream == 0 ? -1 : stream;
    }

    public static void stopEffect(int id) { pool.stop(id); }
    public static void pauseMusic() { pool.autoPause(); }
    public static void resumeMusic() { pool.autoResume(); }

    public static void finishGame() {
        MainActivity owner = activity;
        if (owner != null) owner.runOnUiThread(owner::finish);
    }

    private static int load(String path) {
        Integer known = sounds.get(path);
        if (known != null) return known;
        int sound = 0;
        try (AssetFileDescriptor fd = assets.openFd(path)) {
            sound = pool.load(fd, 1);
        } catch (IOException e) {
            sound = 0;
        }
        sounds.put(path, sound);
        return sound;
    }
}
