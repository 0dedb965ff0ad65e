package android.app;

import android.content.res.Resources;

/** Test double of the framework's activity: the parts the game's JNI code reaches. */
public class Activity {
    private final Resources resources = new Resources();
    private final ActivityManager activityManager = new ActivityManager();
    private final android.os.Vibrator vibrator = new android.os.Vibrator();
    private final android.view.Window window = new android.view.Window();

    public android.view.Window getWindow() { return window; }

    public Resources getResources() { return resources; }

    public Object getSystemService(String name) {
        if ("activity".equals(name)) return activityManager;
        if ("vibrator".equals(name)) return vibrator;
        return null;
    }
}
