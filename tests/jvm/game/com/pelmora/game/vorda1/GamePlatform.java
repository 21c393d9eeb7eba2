package com.pelmora.game.vorda1;

import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.List;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * The services the engine asks of the host, as the phone's GamePlatform offers them: assets from
 * the application package (here a zip of assets/res, as an APK holds it), text drawn by the
 * platform's text engine (java.awt here, android.graphics on the phone), sounds (recorded here),
 * and the end of the game.
 */
public final class GamePlatform {
    private static ZipFile assets;
    private static final List<String> sounds = new ArrayList<>();
    private static int nextSoundId = 1;
    private static volatile boolean finished;
    private static volatile int renderedTexts;
    private static final List<String> assetMisses = new ArrayList<>();
    private static final List<TextRequest> textRequests = new ArrayList<>();

    /** One renderText call: what was asked for, and the pixels given back. */
    static final class TextRequest {
        final String text;
        final float size;
        final int width;
        final int height;
        final int[] result;

        TextRequest(String text, float size, int width, int height, int[] result) {
            this.text = text;
            this.size = size;
            this.width = width;
            this.height = height;
            this.result = result;
        }
    }

    private GamePlatform() {}

    static void openAssets(String zipPath) throws IOException { assets = new ZipFile(zipPath); }

    static synchronized List<String> takeSounds() {
        List<String> taken = new ArrayList<>(sounds);
        sounds.clear();
        return taken;
    }

    static synchronized List<String> assetMisses() { return new ArrayList<>(assetMisses); }

    static synchronized List<TextRequest> takeTextRequests() {
        List<TextRequest> taken = new ArrayList<>(textRequests);
        textRequests.clear();
        return taken;
    }

    private static synchronized void recordText(TextRequest request) { textRequests.add(request); }

    static boolean isFinished() { return finished; }
    static int renderedTexts() { return renderedTexts; }

    private static synchronized void recordSound(String what) { sounds.add(what); }

    public static byte[] readAsset(String path) {
        ZipEntry entry = assets == null ? null : assets.getEntry(path);
        if (entry == null || entry.isDirectory()) {
            synchronized (GamePlatform.class) {
                assetMisses.add(path);
            }
            return null;
        }
        try (InputStream in = assets.getInputStream(entry)) {
            return in.readAllBytes();
        } catch (IOException e) {
            return null;
        }
    }

    /** The text wrapped to the width (0: one line per paragraph) in white on transparent. */
    public static int[] renderText(String text, String font, float size, int width, int height, int hAlign, int vAlign) {
        renderedTexts++;
        Font awtFont = new Font(font, Font.PLAIN, 1).deriveFont(size);
        BufferedImage probe = new BufferedImage(1, 1, BufferedImage.TYPE_INT_ARGB);
        Graphics2D pg = probe.createGraphics();
        pg.setFont(awtFont);
        FontMetrics metrics = pg.getFontMetrics();
        // The phone host's own line breaker (android/), measured by java.awt here.
        List<String> lines = LineBreaker.wrap(text, width, metrics::stringWidth);
        pg.dispose();
        int textWidth = 0;
        for (String line : lines) textWidth = Math.max(textWidth, metrics.stringWidth(line));
        int lineHeight = metrics.getHeight();
        int w = width > 0 ? width : Math.max(1, textWidth);
        int h = height > 0 ? height : Math.max(1, lineHeight * lines.size());

        BufferedImage image = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = image.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS, RenderingHints.VALUE_FRACTIONALMETRICS_ON);
        g.setFont(awtFont);
        g.setColor(java.awt.Color.WHITE);
        int blockHeight = lineHeight * lines.size();
        int top = vAlign == 1 ? (h - blockHeight) / 2 : vAlign == 2 ? h - blockHeight : 0;
        for (int i = 0; i < lines.size(); i++) {
            int lineWidth = metrics.stringWidth(lines.get(i));
            int x = hAlign == 1 ? (w - lineWidth) / 2 : hAlign == 2 ? w - lineWidth : 0;
            g.drawString(lines.get(i), x, top + i * lineHeight + metrics.getAscent());
        }
        g.dispose();
        int[] result = new int[2 + w * h];
        result[0] = w;
        result[1] = h;
        image.getRGB(0, 0, w, h, result, 2, w);
        recordText(new TextRequest(text, size, width, height, result));
        return result;
    }

    public static void preloadEffect(String path) { recordSound("preload " + path); }

    public static synchronized int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
        sounds.add("play " + path);
        return nextSoundId++;
    }

    public static void stopEffect(int id) { recordSound("stop " + id); }
    public static void pauseMusic() { recordSound("pauseMusic"); }
    public static void resumeMusic() { recordSound("resumeMusic"); }

    public static void finishGame() { finished = true; }
}
