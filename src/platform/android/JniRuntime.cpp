/*
 * Gives native code its access to the Java VM: a JNIEnv for the calling thread, cached classes,
 * Java exceptions turned into text or JavaError, and string conversion. OnLoad has to store the VM
 * first; until then Env returns null. Threads attached here are detached when they end through a
 * thread-local object. Classes are kept as global references under one mutex, together with the
 * class loader used when JNI's own lookup fails. Strings cross as UTF-16, with malformed input
 * replaced by U+FFFD.
 */
#include "platform/android/JniRuntime.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "platform/android/JniLocalFrame.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

std::atomic<JavaVM*> gVm{nullptr};

// Guards both the class map and gAppClassLoader.
std::mutex gClassMutex;
std::map<std::string, jclass, std::less<>> gClasses;  // global references
jobject gAppClassLoader = nullptr;                    // global reference, from the first app class

/// Detaches the thread at its end when this library attached it.
struct ThreadAttachment {
    // Stays null on a thread that was already attached when Env first saw it; such a thread is not
    // ours to detach.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

jint AttachThread(JavaVM* vm, JNIEnv** env, JavaVMAttachArgs* args) {
#ifdef __ANDROID__
    // Android's jni.h declares the first parameter as JNIEnv**, the desktop JDK's as void**, hence
    // the two forms.
    return vm->AttachCurrentThread(env, args);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
#endif
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

/// Decodes one UTF-8 sequence at `i`; malformed, overlong or surrogate sequences give U+FFFD
/// and consume one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t c = 0;
    // The high bits of the first byte give the length, the rest are the first payload bits. C3 A9
    // has length 2 and payload 3, then (3 << 6) | 0x29 gives U+00E9.
    if ((b0 & 0xE0) == 0xC0) length = 2, c = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0) length = 3, c = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0) length = 4, c = b0 & 0x07;
    // Length 0 means a stray continuation byte or an impossible first byte. The second test keeps
    // the loop below from reading past the end of a cut-off sequence.
    if (length == 0 || i + static_cast<size_t>(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Just one byte is skipped, so valid text after a broken start survives: E2 28 A1
            // gives U+FFFD, "(", U+FFFD.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Smallest code point allowed per length, indexed by the length. C0 80 decodes to 0 with
    // length 2, which is below 0x80 and so rejected as overlong.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(length);
    return c;
}

jobject ClassLoaderOf(JNIEnv* env, jclass cls) {
    JniLocalFrame frame(env);
    // A jclass is itself an object of java.lang.Class, so getClassLoader is looked up on that
    // class and called on `cls`.
    jclass classClass = env->GetObjectClass(cls);
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getClassLoader ? env->CallObjectMethod(cls, getClassLoader) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    // The global reference is made before the frame is popped and so outlives the local one. The
    // caller owns it.
    return loader ? env->NewGlobalRef(loader) : nullptr;
}

jclass LoadThroughAppLoader(JNIEnv* env, jobject loader, std::string_view name) {
    std::string dotted(name);
    // JNI names use slashes but ClassLoader.loadClass expects dots: "android/app/Activity" becomes
    // "android.app.Activity".
    for (char& c : dotted)
        if (c == '/') c = '.';
    jclass loaderClass = env->GetObjectClass(loader);
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!loadClass) return nullptr;
    jstring javaName = JniRuntime::ToJava(env, dotted);
    auto* cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, javaName));
    env->DeleteLocalRef(javaName);
    // On failure the exception is left pending for FindClass to report. On success the class is a
    // local reference.
    return env->ExceptionCheck() ? nullptr : cls;
}

}  // namespace

void JniRuntime::OnLoad(JavaVM* vm) { gVm.store(vm); }

JavaVM* JniRuntime::Vm() { return gVm.load(); }

JNIEnv* JniRuntime::Env(const char* threadName) {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // Threads already known to the VM end here with their own env; only JNI_EDETACHED goes on to
    // attach.
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        Log::Error("JNI: the VM does not offer JNI 1.6 on this thread");
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>(threadName), nullptr};
    if (AttachThread(vm, &env, &args) != JNI_OK) {
        Log::Error(std::string("JNI: could not attach the thread '") + threadName + "' to the VM");
        return nullptr;
    }
    // Recorded only after our own successful attach, which is what makes the thread's end detach
    // it.
    tAttachment.vm = vm;
    return env;
}

// The returned class is the cached global reference shared by all callers, so they must not delete
// it. A failed lookup is not cached.
jclass JniRuntime::FindClass(JNIEnv* env, const char* name) {
    if (!env) return nullptr;
    std::lock_guard lock(gClassMutex);
    if (auto it = gClasses.find(name); it != gClasses.end()) return it->second;
    jclass local = env->FindClass(name);
    if (!local && env->ExceptionCheck()) {
        // Cleared first because the loader's Java method may not be called while an exception is
        // pending.
        env->ExceptionClear();
        // A native thread's FindClass only sees the system's classes: ask the app's loader.
        if (gAppClassLoader) local = LoadThroughAppLoader(env, gAppClassLoader, name);
    }
    if (!local) {
        TakeException(env, std::string("JNI: class ") + name + " not found");
        if (!env->ExceptionCheck()) Log::Error(std::string("JNI: class ") + name + " not found");
        return nullptr;
    }
    // A local reference would die with the caller's frame and be invalid on other threads, so the
    // cache holds a global one.
    auto* global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // Filled once, from the first class found that yields a loader; until then the fallback above
    // has nothing to ask.
    if (!gAppClassLoader) gAppClassLoader = ClassLoaderOf(env, global);
    gClasses.emplace(name, global);
    return global;
}

std::optional<std::string> JniRuntime::TakeException(JNIEnv* env, std::string_view what) {
    if (!env || !env->ExceptionCheck()) return std::nullopt;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the exception is described, since the lookups and the toString call below are
    // not allowed while it is pending.
    env->ExceptionClear();
    std::string description = "an exception that does not describe itself";
    if (thrown) {
        jclass throwableClass = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
        auto* text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
        if (env->ExceptionCheck()) env->ExceptionClear();  // toString itself threw: keep the plain words
        else if (auto utf8 = ToUtf8(env, text)) description = *utf8;
        // Released by hand because this function opens no frame and cannot count on its caller
        // having one.
        if (text) env->DeleteLocalRef(text);
        env->DeleteLocalRef(throwableClass);
        env->DeleteLocalRef(thrown);
    }
    std::string message = std::string(what) + ": " + description;
    Log::Error("JNI: " + message);
    return message;
}

void JniRuntime::ThrowIfPending(JNIEnv* env, std::string_view what) {
    // Does nothing when no exception is pending. Otherwise the message is already logged, so a
    // catcher of JavaError need not log it again.
    if (auto message = TakeException(env, what)) throw JavaError(*message);
}

std::optional<std::string> JniRuntime::ToUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    // Copies UTF-16 units instead of using JNI's UTF functions, whose modified UTF-8 encodes
    // U+0000 and characters above U+FFFF differently from standard UTF-8.
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            // The extra increment skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone half of a pair
        }
        AppendUtf8(out, c);
    }
    return out;
}

jstring JniRuntime::ToJava(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    std::vector<jchar> units;
    // Enough for any input: one byte yields at most one unit, and a four-byte sequence yields two.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, i);
        if (c >= 0x10000) {
            // Splits back into a pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give
            // D83D and lower ten bits 0x200 give DE00.
            units.push_back(static_cast<jchar>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(c));
        }
    }
    // The result is a local reference that belongs to the caller's frame. If the VM cannot create
    // it, the result is null with an exception pending, which callers check through
    // ThrowIfPending.
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

}  // namespace nl
