package android.app;

/** Test double: the installed memory as the framework reports it. */
public class ActivityManager {
    public static long totalMemBytes = 3L * 1024 * 1024 * 1024;

    public static class MemoryInfo {
        public long totalMem;
        public long availMem;
    }

    public void getMemoryInfo(MemoryInfo out) {
        out.totalMem = totalMemBytes;
        out.availMem = totalMemBytes / 2;
    }
}
