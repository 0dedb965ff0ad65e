package android.os;

import com.nitroloop.bridgetest.CallLog;

/** Test double: records each pattern it is asked to play. */
public class Vibrator {
    public void vibrate(long[] pattern, int repeat) {
        StringBuilder text = new StringBuilder();
        for (long ms : pattern) text.append(text.length() == 0 ? "" : ",").append(ms);
        CallLog.record("vibrate", text + " repeat " + repeat);
    }
}
