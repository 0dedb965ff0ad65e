package android.view;

/** Test double: a view's window insets (null before it is attached). */
public class View {
    public static WindowInsets insets = new WindowInsets();

    public WindowInsets getRootWindowInsets() { return insets; }
}
