package android.content.res;

/** Test double: the resources' configuration. */
public class Resources {
    private final Configuration configuration = new Configuration();

    public Configuration getConfiguration() { return configuration; }
}
