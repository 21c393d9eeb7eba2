package com.pelmora.game.vorda1;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.os.Bundle;
import android.os.Vibrator;
import java.util.Locale;

/**
 * The activity: it owns the window and the GL view, and offers the host methods the game calls
 * (static, on the GL thread; what needs the UI thread moves there). Text is shared through the
 * system's share sheet, which needs no account. Ads, leaderboards, the cloud page and feedback are
 * the publisher's to fill in; this template leaves them empty.
 */
public final class MainActivity extends Activity {
    private static volatile MainActivity current;
    private GameView view;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        current = this;
        GamePlatform.attach(this);
        view = new GameView(this);
        setContentView(view);
        String filesDir = getFilesDir().getAbsolutePath();
        String language = Locale.getDefault().getLanguage();
        String version = versionName();
        view.queueEvent(() -> GameSurface.nativeInit(filesDir, language, version));
    }

    @Override
    protected void onPause() {
        view.queueEvent(GameSurface::nativePause);
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(GameSurface::nativeResume);
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    @Override
    public void onBackPressed() {
        GameSurface.nativeBackKey();
    }

    void queueEvent(Runnable event) {
        view.queueEvent(event);
    }

    private String versionName() {
        try {
            return getPackageManager().getPackageInfo(getPackageName(), 0).versionName;
        } catch (PackageManager.NameNotFoundException e) {
            return "";
        }
    }

    static MainActivity current() { return current; }

    // ---- Host methods the game calls ----

    public static void showExitDlg() {
        MainActivity activity = current;
        if (activity == null) return;
        // On the GL thread here, where the game's entry points are called.
        String question = NativeGame.getResString("msg_confirm_exit");
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setMessage(question)
                .setPositiveButton(android.R.string.ok, (d, w) -> activity.queueEvent(NativeGame::doExit))
                .setNegativeButton(android.R.string.cancel, null)
                .show());
    }

    public static void playVibrate() {
        MainActivity activity = current;
        if (activity == null) return;
        Vibrator vibrator = (Vibrator) activity.getSystemService(Context.VIBRATOR_SERVICE);
        if (vibrator != null) vibrator.vibrate(40);
    }

    public static void sendFeedback() {}
    /** Custom seasons and a day's result: plain text to whichever app the player picks. */
    public static void shareCustomLevels(String text) {
        MainActivity activity = current;
        if (activity == null) return;
        activity.runOnUiThread(() -> {
            Intent send = new Intent(Intent.ACTION_SEND);
            send.setType("text/plain");
            send.putExtra(Intent.EXTRA_TEXT, text);
            try {
                activity.startActivity(Intent.createChooser(send, null));
            } catch (ActivityNotFoundException e) {
                // No app on this phone takes text: nothing to share with, and nothing is lost.
            }
        });
    }
    public static void showShareSolvedLevelDlg(int season, int level) {}
    public static void showAdBanner() {}
    public static void hideAdBanner() {}
    public static void loadAdFullPage() {}
    public static void showAdFullPage() {}
    public static void showCloudPage() {}
    public static void showRankingPage() {}
    public static void submitClearedLevelCount() {}
    public static void submitMastersRecords() {}
}
