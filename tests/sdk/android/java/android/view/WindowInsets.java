package android.view;

/** Test double: the insets' display cut-out (null on a screen without one). */
public class WindowInsets {
    public static DisplayCutout cutout = new DisplayCutout(0, 80, 0, 24);

    public DisplayCutout getDisplayCutout() { return cutout; }
}
