package com.pelmora.game.vorda1;

import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.NodeList;

/**
 * Loads the phone library into this JVM and drives every native entry point, then makes the game
 * call its host and checks what reaches MainActivity. Prints one line on success; on failure, one
 * line per failed check, and exits with status 1.
 */
public final class BridgeTest {
    private static final List<String> failures = new ArrayList<>();

    private BridgeTest() {}

    public static void main(String[] args) {
        try {
            entryPointsWithNumbers();
            resourceStrings();
            gameCallsReachTheActivity();
            callsTheActivityCannotTakeAreDropped();
            versionName();
            exitThroughTheNavigationStack();
            hostLineBreaksAreTheGames();
        } catch (Throwable thrown) {
            failures.add("unexpected " + thrown);
        }
        if (failures.isEmpty()) {
            System.out.println("jvm bridge: all checks passed");
            return;
        }
        for (String failure : failures) System.out.println("FAIL: " + failure);
        System.exit(1);
    }

    private static void entryPointsWithNumbers() {
        check(NativeGame.isMainScene(), "the navigation stack is empty after loading");
        for (int score : new int[] {0, 987654, Integer.MAX_VALUE}) {
            NativeGame.setMasterHighScore(score);
            checkEquals(score, NativeGame.getMasterHighScore(), "high score after setMasterHighScore(" + score + ")");
        }
        for (int total : new int[] {0, 17, 250}) {
            NativeGame.setClearedLevelCnt(total);
            checkEquals(total, NativeGame.getClearedLevelCnt(), "cleared count after setClearedLevelCnt(" + total + ")");
        }
    }

    private static void resourceStrings() {
        String[][] cases = {
            {"plain", "Quit vorda?"},
            {"korean", "\uac8c\uc784\uc744 \uc885\ub8cc\ud560\uae4c\uc694?"},
            {"japanese", "\u30b2\u30fc\u30e0\u3092\u7d42\u4e86\u3057\u307e\u3059\u304b\uff1f"},
            // U+1F600 and U+20BB7, each a surrogate pair in Java.
            {"beyond_bmp", "star \ud83d\ude00 and \ud842\udfb7 done"},
            {"with_nul", "a\u0000b"},
            {"\ud83d\ude00", "key beyond the basic plane"},
            {"no_such_key", "Not found!"},
            {"", "Not found!"},
            {null, "Not found!"},
        };
        for (String[] c : cases) {
            checkEquals(c[1], NativeGame.getResString(c[0]), "getResString(" + visible(c[0]) + ")");
        }
    }

    private static void gameCallsReachTheActivity() {
        String share = "\ub808\ubca8 \ud83d\ude00 \u0000<level-1>";
        String[] operations = {
            "showExitDlg", "playVibrate", "sendFeedback", "shareCustomLevels", "showShareSolvedLevelDlg",
            "showAdBanner", "hideAdBanner", "loadAdFullPage", "showAdFullPage", "showCloudPage",
            "showRankingPage", "submitClearedLevelCount", "submitMastersRecords",
        };
        MainActivity.takeCalls();
        for (String operation : operations) {
            check(HostCallProbe.callGame(operation, share, 3, 27), "the probe knows " + operation);
        }
        // hideAdBanner is missing from the activity; showCloudPage is recorded although it throws.
        List<String> expected = Arrays.asList(
            "showExitDlg()", "playVibrate()", "sendFeedback()", "shareCustomLevels(" + share + ")",
            "showShareSolvedLevelDlg(3,27)", "showAdBanner()", "loadAdFullPage()", "showAdFullPage()",
            "showCloudPage()", "showRankingPage()", "submitClearedLevelCount()", "submitMastersRecords()");
        checkEquals(expected, MainActivity.takeCalls(), "calls recorded by the activity");

        check(HostCallProbe.callHost("showShareSolvedLevelDlg", "(II)V", new Object[] {-1, Integer.MAX_VALUE}),
              "a call with matching arguments is delivered");
        check(HostCallProbe.shareFromNativeThread("from a native thread"),
              "a call from a thread the VM did not know is delivered");
        checkEquals(Arrays.asList("showShareSolvedLevelDlg(-1,2147483647)", "shareCustomLevels(from a native thread)"),
                    MainActivity.takeCalls(), "calls with extreme ints and from a native thread");
    }

    private static void callsTheActivityCannotTakeAreDropped() {
        Object[][] calls = {
            {"hideAdBanner", "()V", new Object[] {}},
            {"showExitDlg", "(I)V", new Object[] {1}},
            {"showShareSolvedLevelDlg", "(II)V", new Object[] {1}},
            {"shareCustomLevels", "(Ljava/lang/String;)V", new Object[] {5}},
            {"getVersionName", "()Ljava/lang/String;", new Object[] {}},
        };
        for (Object[] call : calls) {
            check(!HostCallProbe.callHost((String) call[0], (String) call[1], (Object[]) call[2]),
                  call[0] + " " + call[1] + " with " + Arrays.toString((Object[]) call[2]) + " is dropped");
        }
        check(!HostCallProbe.callOnMissingClass("showExitDlg"), "a call on a missing class is dropped");
        checkEquals(List.of(), MainActivity.takeCalls(), "calls recorded after the dropped ones");
    }

    private static void versionName() {
        checkEquals("9.8.7-jvm", HostCallProbe.versionString(), "version from the activity");
        checkEquals(System.getProperty("vorda.version"), HostCallProbe.versionOfMissingClass(),
                    "version without the activity");
    }

    // Settings reach the key-value store only when the game exits.
    private static void exitThroughTheNavigationStack() {
        NativeGame.setMasterHighScore(4321);
        checkEquals(-1, HostCallProbe.storedInt("gHighScore", -1), "high score stored before any exit");
        NativeGame.popScene(false);
        check(NativeGame.isMainScene() && !HostCallProbe.mainLoopEnded(), "popScene(false) on the main scene stays");
        checkEquals(-1, HostCallProbe.storedInt("gHighScore", -1), "high score stored after popScene(false)");
        NativeGame.popScene(true);
        check(HostCallProbe.mainLoopEnded(), "popScene(true) on the main scene ends the main loop");
        checkEquals(4321, HostCallProbe.storedInt("gHighScore", -1), "high score stored after popScene(true)");
        NativeGame.setMasterHighScore(99);
        NativeGame.doExit();
        checkEquals(99, HostCallProbe.storedInt("gHighScore", -1), "high score stored after doExit");
        checkEquals(List.of(), MainActivity.takeCalls(), "host calls made by the exit paths");
    }

    // The phone host wraps text as the game's layout does: every text of the three string tables,
    // and a few made to meet each rule, at several widths, give the same lines from the host's
    // LineBreaker (android/) as from the game's layout.
    private static void hostLineBreaksAreTheGames() throws Exception {
        List<String> texts = new ArrayList<>(Arrays.asList(
            "「かっこ」の中、そして。句読点！", "ａｂｃ（全角）ｘｙｚ", "https://example.org/a-very-long/path_name?x=1&y=2",
            "한국어 문장은 띄어쓰기로 나뉩니다", "first line\r\nsecond\n\nfourth", "", "\ud842\udfb7\ud842\udfb7 wide"));
        File res = new File(System.getProperty("vorda.source.dir"), "assets/res");
        for (String table : new String[] {"strings.xml", "[ko]strings.xml", "[ja]strings.xml"}) {
            NodeList entries = DocumentBuilderFactory.newInstance().newDocumentBuilder()
                .parse(new File(res, table)).getElementsByTagName("string");
            check(entries.getLength() > 20, table + " was read: " + entries.getLength() + " texts");
            for (int i = 0; i < entries.getLength(); i++) texts.add(entries.item(i).getTextContent());
        }
        float size = 20;
        LineBreaker.Measure fixedWidth = text -> text.codePointCount(0, text.length()) * size * 0.5f;
        int compared = 0;
        for (String text : texts) {
            for (float width : new float[] {0, 35, 60, 100, 150, 220, 300}) {
                List<String> game = Arrays.asList(HostCallProbe.wrapLines(text, size, width));
                List<String> host = LineBreaker.wrap(text, width, fixedWidth);
                if (!game.equals(host)) {
                    failures.add("LineBreaker breaks " + visible(text) + " at width " + width + " as " + host
                                 + ", the game as " + game);
                }
                compared++;
            }
        }
        check(compared == texts.size() * 7, "every text at every width compared");
    }

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        if (expected == null ? actual != null : !expected.equals(actual)) {
            failures.add(what + ": expected " + visible(String.valueOf(expected)) + ", got "
                         + visible(String.valueOf(actual)));
        }
    }

    // The text with everything outside printable ASCII written as \\uXXXX, for failure lines.
    private static String visible(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c >= 0x20 && c < 0x7f) out.append(c);
            else out.append(String.format("\\u%04x", (int) c));
        }
        return out.append('"').toString();
    }
}
