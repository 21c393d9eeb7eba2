package com.pelmora.game.vorda1;

import java.awt.image.BufferedImage;
import java.io.File;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The whole game in this JVM, hosted as the phone hosts it (GlView is the GL thread, this thread
 * the UI thread). "first": launch, compare the main menu with the desktop's picture of it, clear
 * season 1 level 1 by touch, go back, pause, lose and regain the context, and leave through the
 * exit dialog until finishGame arrives. "second" (a new JVM on the same files directory): the
 * progress is kept and the level selection shows it as the first run left it. "large": the main
 * menu on a 1080 x 1920 surface, its text at that size, against the desktop's picture at that
 * size. "editor": open the level editor and let the process end there. Every run: the host was
 * asked only for assets that can exist.
 *
 * Arguments: first|second|large|editor FILES_DIR ASSETS_ZIP WORK_DIR [DESKTOP_MENU_PNG]. Prints one line on
 * success; one line per failed check otherwise, and exits with status 1.
 */
public final class GameTest {
    // The surface: the phone's 480 x 800 frame, or in the "large" run a 1080 x 1920 one.
    private static int width = 480;
    private static int height = 800;
    // The main menu's only text, the version label, drawn here by java.awt and on the desktop by
    // SDL2_ttf in another font: left out of the pixel comparison (x0, y0, x1, y1 in pixels of the
    // 480 x 800 frame, y down) and compared by where its ink lies.
    private static final int[] VERSION_LABEL = {120, 290, 360, 350};
    private static final float VERSION_LABEL_SIZE = 23.0f;
    private static final List<String> failures = new ArrayList<>();
    private static GlView view;

    private GameTest() {}

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        String filesDir = args[1];
        GamePlatform.openAssets(args[2]);
        File work = new File(args[3]);
        if (mode.equals("large")) {
            width = 1080;
            height = 1920;
        }
        try {
            view = new GlView(width, height);
            MainActivity.attach(view);
            MainActivity.setConfirmExit(true);
            view.queueEvent(() -> GameSurface.nativeInit(filesDir, "en", System.getProperty("vorda.version")));
            view.start();
            view.waitFrames(30);
            check(view.failure() == null, "the GL thread runs: " + view.failure());
            if (mode.equals("first")) {
                firstRun(work, args.length > 4 ? new File(args[4]) : null);
                exitThroughTheDialog();
            } else if (mode.equals("second")) {
                secondRun(work);
                exitThroughTheDialog();
            } else if (mode.equals("large")) {
                largeRun(work, new File(args[4]));
                exitThroughTheDialog();
            } else {
                openTheEditor();
            }
            checkAssetMisses();
            view.stop();
            for (String call : MainActivity.takeCalls()) check(!call.startsWith("off-thread"), call);
        } catch (Throwable thrown) {
            failures.add("unexpected " + thrown);
        }
        if (failures.isEmpty()) {
            System.out.println("jvm game " + mode + " run: all checks passed");
            System.exit(0);
        }
        for (String failure : failures) System.out.println("FAIL: " + failure);
        System.exit(1);
    }

    private static void firstRun(File work, File desktopMenu) throws Exception {
        BufferedImage menu = frame();
        ImageIO.write(menu, "png", new File(work, "phone-menu.png"));
        check(GamePlatform.renderedTexts() > 0, "labels are drawn by the host's text engine");
        checkTextSizes(VERSION_LABEL_SIZE);
        List<String> sounds = GamePlatform.takeSounds();
        check(sounds.contains("preload res/click.wav") && sounds.contains("preload res/game_over.mp3"),
              "sounds preloaded through the host: " + sounds);
        if (desktopMenu != null) {
            BufferedImage desktop = ImageIO.read(desktopMenu);
            compare(menu, desktop, VERSION_LABEL, 0.005, "the main menu against the desktop's");
        }
        check(onGl(NativeGame::isMainScene), "the main menu is the main scene");

        tap(240, 399);  // normal mode
        tap(84, 550);  // season 1
        tap(50, 660);  // level 1
        check(!onGl(NativeGame::isMainScene), "a scene was pushed");
        // Season 1 level 1 as shipped: dots at cells 58, 158 and 166, passed 0, 1, 2, 0.
        float[][] stroke = {{240, 545}, {170, 405}, {100, 265}, {240, 265}, {380, 265}, {310, 405}, {240, 545}};
        touch(0, stroke[0]);
        for (float[] p : stroke) touch(1, p);
        touch(2, stroke[stroke.length - 1]);
        view.waitFrames(100);
        // Read from this thread: the entry point takes the game's lock.
        checkEquals(1, NativeGame.getClearedLevelCnt(), "cleared levels after the stroke");
        check(MainActivity.hasCall("submitClearedLevelCount()"), "the clear is submitted to the host");
        check(GamePlatform.takeSounds().contains("play res/clear.mp3"), "the clear sound plays through the host");

        GameSurface.nativeBackKey();
        view.waitFrames(30);
        check(!onGl(NativeGame::isMainScene), "back from the play scene goes to the level selection");
        BufferedImage before = frame();
        ImageIO.write(before, "png", new File(work, "phone-levels-before-pause.png"));

        view.queueEvent(GameSurface::nativePause);
        view.waitFrames(2);
        view.onPause();
        Thread.sleep(300);
        check(GamePlatform.takeSounds().contains("pauseMusic"), "pausing pauses the music");
        view.onResume(true);
        view.queueEvent(GameSurface::nativeResume);
        view.waitFrames(30);
        check(GamePlatform.takeSounds().contains("resumeMusic"), "resuming resumes the music");
        BufferedImage after = frame();
        ImageIO.write(after, "png", new File(work, "phone-levels-after-context-loss.png"));
        compare(after, before, null, 0.0, "the level selection after the context was lost");
        ImageIO.write(after, "png", new File(work, "levels-after-first-clear.png"));
        // Back to the main menu, for the exit.
        GameSurface.nativeBackKey();
        view.waitFrames(20);
        GameSurface.nativeBackKey();
        view.waitFrames(20);
        check(onGl(NativeGame::isMainScene), "two more backs reach the main menu");
    }

    private static void secondRun(File work) throws Exception {
        checkEquals(1, onGl(NativeGame::getClearedLevelCnt), "cleared levels kept from the first run");
        tap(240, 399);
        tap(84, 550);
        BufferedImage levels = frame();
        ImageIO.write(levels, "png", new File(work, "phone-levels-second-run.png"));
        BufferedImage firstRun = ImageIO.read(new File(work, "levels-after-first-clear.png"));
        compare(levels, firstRun, null, 0.0, "the level selection as the first run left it");
        GameSurface.nativeBackKey();
        view.waitFrames(20);
        GameSurface.nativeBackKey();
        view.waitFrames(20);
    }

    // The main menu on a 1080 x 1920 surface: its text is asked for at the size it is shown (the
    // design size times 2.25, the smaller stretch of the 480 x 800 design space), drawn at that
    // scale, and the picture is the desktop's at the same size, but for the text's glyphs.
    private static void largeRun(File work, File desktopMenu) throws Exception {
        BufferedImage menu = frame();
        ImageIO.write(menu, "png", new File(work, "phone-menu-1080x1920.png"));
        List<GamePlatform.TextRequest> requests = checkTextSizes(VERSION_LABEL_SIZE * 2.25f);
        int[] mask = scaledVersionLabel();
        BufferedImage desktop = ImageIO.read(desktopMenu);
        compare(menu, desktop, mask, 0.005, "the 1080 x 1920 main menu against the desktop's");

        // Where the text's ink lies: in the frame it is as wide as in the host's line (drawn one
        // pixel to a pixel across; down the view stretches it by 2.4 / 2.25), and it sits where
        // the desktop's does, about as large.
        int[] lineInk = null;
        for (GamePlatform.TextRequest request : requests) {
            if (request.text.startsWith("v")) lineInk = inkOfLine(request.result);
        }
        int[] phoneInk = inkInFrame(menu, mask);
        int[] desktopInk = inkInFrame(desktop, mask);
        System.out.printf("version label ink (x0 y0 x1 y1): host's line %s, phone frame %s, desktop frame %s%n",
                          java.util.Arrays.toString(lineInk), java.util.Arrays.toString(phoneInk),
                          java.util.Arrays.toString(desktopInk));
        System.out.printf("version label edge pixels per inked pixel: phone %.3f, desktop %.3f%n",
                          edgeShare(menu, mask), edgeShare(desktop, mask));
        if (lineInk == null || phoneInk == null || desktopInk == null) {
            failures.add("the version label's ink was not found");
            return;
        }
        int lineWidth = lineInk[2] - lineInk[0] + 1;
        int lineHeight = lineInk[3] - lineInk[1] + 1;
        int phoneWidth = phoneInk[2] - phoneInk[0] + 1;
        int phoneHeight = phoneInk[3] - phoneInk[1] + 1;
        int desktopWidth = desktopInk[2] - desktopInk[0] + 1;
        int desktopHeight = desktopInk[3] - desktopInk[1] + 1;
        check(Math.abs(phoneWidth - lineWidth) <= 2,
              "the label is drawn at the host's pixels across: " + phoneWidth + " wide, the host's line " + lineWidth);
        check(Math.abs(phoneHeight - lineHeight * 2.4 / 2.25) <= 2,
              "the label is stretched down only by the view: " + phoneHeight + " high, the host's line " + lineHeight);
        check(Math.abs((phoneInk[0] + phoneInk[2]) - (desktopInk[0] + desktopInk[2])) <= 2 * 8
                  && Math.abs((phoneInk[1] + phoneInk[3]) - (desktopInk[1] + desktopInk[3])) <= 2 * 8,
              "the label is centred where the desktop's is");
        check(Math.abs(phoneWidth - desktopWidth) <= desktopWidth / 5 && Math.abs(phoneHeight - desktopHeight) <= desktopHeight / 5,
              "the label is about as large as the desktop's: " + phoneWidth + "x" + phoneHeight + " against "
                  + desktopWidth + "x" + desktopHeight);
    }

    private static int[] scaledVersionLabel() {
        return new int[] {VERSION_LABEL[0] * width / 480, VERSION_LABEL[1] * height / 800,
                          VERSION_LABEL[2] * width / 480, VERSION_LABEL[3] * height / 800};
    }

    // The main menu's texts are the version label and the probe of its line height, one line each,
    // asked for at the expected size in pixels.
    private static List<GamePlatform.TextRequest> checkTextSizes(float expected) {
        List<GamePlatform.TextRequest> requests = GamePlatform.takeTextRequests();
        check(!requests.isEmpty(), "the main menu asks the host for text");
        boolean version = false;
        for (GamePlatform.TextRequest request : requests) {
            System.out.printf("renderText(\"%s\", %s, %d, %d) on %dx%d%n", request.text, request.size, request.width,
                              request.height, width, height);
            check(request.size == expected, "\"" + request.text + "\" asked for at " + request.size + ", not " + expected);
            check(request.width == 0 && request.height == 0, "one line as large as it is: " + request.text);
            version |= request.text.equals("v" + System.getProperty("vorda.version"));
        }
        check(version, "the version label is drawn by the host");
        return requests;
    }

    // Misses are exceptions inside the phone's asset manager: the only ones allowed are the language
    // variants ("res/[xx]NAME") looked for before the plain file.
    private static void checkAssetMisses() {
        List<String> misses = GamePlatform.assetMisses();
        int probes = 0;
        for (String miss : misses) {
            if (miss.matches("res/\\[[a-z]{2}\\][^/]+") && GamePlatform.readAsset("res/" + miss.substring(8)) != null) {
                probes++;
            } else {
                failures.add("an asset that cannot exist was asked for: " + miss);
            }
        }
        System.out.printf("asset misses: %d %s, all of them language variants: %b%n", misses.size(), misses,
                          probes == misses.size());
    }

    // The ink of a host's line: where its alpha is at least half (x0, y0, x1, y1), or null.
    private static int[] inkOfLine(int[] line) {
        int w = line[0];
        int h = line[1];
        int[] box = null;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                if ((line[2 + y * w + x] >>> 24) >= 128) box = grow(box, x, y);
            }
        }
        return box;
    }

    // White text over the menu's dark blue: ink is where red is more than half lit.
    private static int[] inkInFrame(BufferedImage image, int[] mask) {
        int[] box = null;
        for (int y = mask[1]; y < mask[3]; y++) {
            for (int x = mask[0]; x < mask[2]; x++) {
                if (((image.getRGB(x, y) >> 16) & 255) >= 150) box = grow(box, x, y);
            }
        }
        return box;
    }

    // Half-lit pixels (the glyphs' edges) per fully lit one: the blurrier the text, the more.
    private static double edgeShare(BufferedImage image, int[] mask) {
        int edge = 0;
        int full = 0;
        for (int y = mask[1]; y < mask[3]; y++) {
            for (int x = mask[0]; x < mask[2]; x++) {
                int red = (image.getRGB(x, y) >> 16) & 255;
                if (red >= 220) full++;
                else if (red >= 90) edge++;
            }
        }
        return full == 0 ? Double.NaN : (double) edge / full;
    }

    private static int[] grow(int[] box, int x, int y) {
        if (box == null) return new int[] {x, y, x, y};
        box[0] = Math.min(box[0], x);
        box[1] = Math.min(box[1], y);
        box[2] = Math.max(box[2], x);
        box[3] = Math.max(box[3], y);
        return box;
    }

    // Custom mode's "+" cell opens the editor on a new level; the process then ends with the editor
    // on screen, as a phone may end it at any time: the exit status must still be 0.
    private static void openTheEditor() throws Exception {
        tap(240, 267);  // custom mode
        GamePlatform.takeTextRequests();
        tap(50, 660);  // the "+" cell
        check(!onGl(NativeGame::isMainScene), "the editor was pushed");
        boolean title = false;
        for (GamePlatform.TextRequest request : GamePlatform.takeTextRequests()) title |= request.text.equals("C1-1");
        check(title, "the editor shows its level, C1-1");
        check(!GamePlatform.isFinished(), "the game has not ended before the process does");
    }

    // The back key on the main menu asks for the exit dialog; the host confirms, doExit runs on the
    // GL thread, and the game tells the host that it has finished.
    private static void exitThroughTheDialog() throws Exception {
        check(onGl(NativeGame::isMainScene), "on the main menu before the exit");
        GameSurface.nativeBackKey();
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (!GamePlatform.isFinished() && System.nanoTime() < deadline) Thread.sleep(10);
        check(MainActivity.hasCall("showExitDlg()"), "the back key on the main menu shows the exit dialog");
        check(GamePlatform.isFinished(), "finishGame arrives after doExit");
    }

    private static void tap(float x, float y) throws InterruptedException {
        touch(0, new float[] {x, y});
        touch(2, new float[] {x, y});
        view.waitFrames(30);
    }

    // A touch at a design point, in the surface's pixels with y down.
    private static void touch(int action, float[] design) {
        GameSurface.nativeTouch(action, 0, design[0] * width / 480f, (800 - design[1]) * height / 800f);
    }

    private static <T> T onGl(java.util.function.Supplier<T> f) throws Exception { return view.onGlThread(f); }

    private static BufferedImage frame() throws Exception {
        int[] argb = view.onGlThread(TestContext::readPixels);
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        if (argb == null || argb.length != width * height) {
            failures.add("no frame could be read back");
            return image;
        }
        image.setRGB(0, 0, width, height, argb, 0, width);
        return image;
    }

    // Fails when more than the fraction of pixels outside the mask differ by more than 24 in a
    // channel (the renderers' rounding stays far below that; a missing or moved picture does not).
    private static void compare(BufferedImage actual, BufferedImage expected, int[] mask, double fraction, String what) {
        if (actual.getWidth() != expected.getWidth() || actual.getHeight() != expected.getHeight()) {
            failures.add(what + ": sizes differ");
            return;
        }
        long compared = 0;
        long differing = 0;
        int worst = 0;
        for (int y = 0; y < actual.getHeight(); y++) {
            for (int x = 0; x < actual.getWidth(); x++) {
                if (mask != null && x >= mask[0] && x < mask[2] && y >= mask[1] && y < mask[3]) continue;
                compared++;
                int a = actual.getRGB(x, y);
                int b = expected.getRGB(x, y);
                int diff = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    diff = Math.max(diff, Math.abs(((a >> shift) & 255) - ((b >> shift) & 255)));
                }
                worst = Math.max(worst, diff);
                if (diff > 24) differing++;
            }
        }
        System.out.printf("%s: %d of %d pixels differ, largest difference %d%n", what, differing, compared, worst);
        if (differing > fraction * compared) {
            failures.add(what + ": " + differing + " of " + compared + " pixels differ (largest difference " + worst + ")");
        }
    }

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        if (!expected.equals(actual)) failures.add(what + ": expected " + expected + ", got " + actual);
    }
}
