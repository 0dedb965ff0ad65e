#pragma once
// The Java VM the game's library was loaded into, and what every JNI call of the game needs:
// the calling thread's JNIEnv (threads the VM does not know are attached on first use and
// detached when they end), classes looked up once while the app's class loader is at hand,
// texts in both directions (Java's UTF-16 to UTF-8 and back, not JNI's "modified UTF-8"), and
// the check after every call that turns a pending Java exception into a logged error.
//
// On the phone the VM is the app's (JNI_OnLoad of libmain.so hands it over); on the desktop the
// bridge tests run the same code inside Debian's OpenJDK.

#include <jni.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nl {

/// A Java exception that a JNI call left pending, described, cleared and carried as a C++ error.
class JavaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JniRuntime {
public:
    /// Keeps the VM (JNI_OnLoad). Later calls with another VM replace it.
    static void OnLoad(JavaVM* vm);
    /// The VM, or null before OnLoad.
    static JavaVM* Vm();
    /// The calling thread's environment; attaches the thread (named `threadName`) when the VM does
    /// not know it yet, and detaches it again when the thread ends. Null without a VM.
    static JNIEnv* Env(const char* threadName = "NitroLoop native");

    /// Finds a class by its JNI name ("com/tandem/sdk/vexa/helper/AdBridge") and keeps it as a
    /// global reference. Classes looked up from JNI_OnLoad are found through the app's class
    /// loader; later lookups on a native thread fall back to that loader too. Null (logged, the
    /// exception cleared) when the class is not there.
    static jclass FindClass(JNIEnv* env, const char* name);

    /// When a Java exception is pending: describes it as "`what`: <class>: <message>", clears it
    /// and answers that text; otherwise answers none.
    static std::optional<std::string> TakeException(JNIEnv* env, std::string_view what);
    /// As TakeException, but throws the text as a JavaError.
    static void ThrowIfPending(JNIEnv* env, std::string_view what);

    /// A Java string as UTF-8 (a lone surrogate becomes U+FFFD); none for a null reference.
    static std::optional<std::string> ToUtf8(JNIEnv* env, jstring text);
    /// A new local Java string from UTF-8 (malformed bytes become U+FFFD). Null only when the VM
    /// is out of memory (its exception stays pending for the caller's check).
    static jstring ToJava(JNIEnv* env, std::string_view utf8);
};

}  // namespace nl
