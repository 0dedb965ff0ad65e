package android.view;

/** Test double: the activity's window and its decor view. */
public class Window {
    private final View decor = new View();

    public View getDecorView() { return decor; }
}
