package android.content.res;

import java.util.Locale;

/** Test double: the configuration's (deprecated but still present) locale field. */
public class Configuration {
    public Locale locale = new Locale("es", "AR");
}
