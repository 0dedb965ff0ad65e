// Starts the phone's libmain on Linux the way SDL's Android activity does: the library is loaded,
// then its SDL_main is called with "app_process" and the game's arguments.
//   nl_phone_launch LIBMAIN ARGS...                        no VM: the host bridge finds no activity
//   nl_phone_launch --jvm LIBJVM CLASSES LIBMAIN ARGS...    a JVM (-Xcheck:jni) holding the host's
//       doubles loads LIBMAIN with System.load (JNI_OnLoad runs) and calls SDL_main on its
//       "SDLThread" (com.nitroloop.phonetest.PhoneHost); the host calls are printed at the end.
#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using SdlMain = int (*)(int, char**);

// Gives back what the entry function returns, or 127 when the library or the function cannot be
// found. The handle is never closed, so the library's code stays mapped for whatever threads or
// callbacks it leaves behind.
int RunMain(const char* library, const char* function, const std::vector<std::string>& args) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        std::fprintf(stderr, "nl_phone_launch: %s\n", dlerror());
        return 127;
    }
    auto entry = reinterpret_cast<SdlMain>(dlsym(handle, function));
    if (!entry) {
        std::fprintf(stderr, "nl_phone_launch: %s has no %s\n", library, function);
        return 127;
    }
    // texts owns the characters that argv points into, so it must be complete before the first
    // pointer is taken: a later insert could move the strings. With args {"--seed", "5"} the entry
    // sees argc 3 and argv {"app_process", "--seed", "5", null}.
    std::vector<std::string> texts = {"app_process"};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& t : texts) argv.push_back(t.data());
    // The closing null is not counted in argc, as for any C main.
    argv.push_back(nullptr);
    return entry(int(texts.size()), argv.data());
}

// SDLActivity.nativeRunMain(library, function, arguments), as PhoneHost declares it.
jint JNICALL NativeRunMain(JNIEnv* env, jclass, jstring library, jstring function, jobjectArray arguments) {
    auto text = [env](jstring s) {
        // The characters belong to the VM until released, so they are copied first; a null answer
        // becomes an empty string.
        const char* chars = env->GetStringUTFChars(s, nullptr);
        std::string out = chars ? chars : "";
        if (chars) env->ReleaseStringUTFChars(s, chars);
        return out;
    };
    std::vector<std::string> args;
    for (jsize i = 0; i < env->GetArrayLength(arguments); ++i) {
        auto arg = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        args.push_back(text(arg));
        // Dropped on each turn, so a long argument list does not pile up local references until
        // the method returns.
        env->DeleteLocalRef(arg);
    }
    // Both temporary strings live until RunMain returns, so the pointers stay valid for the whole
    // run.
    return RunMain(text(library).c_str(), text(function).c_str(), args);
}

// Tells whether a Java exception is pending and prints it. Few JNI calls are allowed while one is
// pending, so callers leave at once on true.
bool Failed(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    std::fprintf(stderr, "nl_phone_launch: %s failed:\n", what);
    env->ExceptionDescribe();
    return true;
}

// Runs the game by way of Java: PhoneHost.start is called here, and its nativeRunMain comes back
// into NativeRunMain and so RunMain. A failed step gives 127, otherwise the result is what start
// returned.
int RunOnJvm(const char* libjvm, const std::string& classes, const char* library, const std::vector<std::string>& args) {
    void* jvm = dlopen(libjvm, RTLD_NOW | RTLD_GLOBAL);
    if (!jvm) {
        std::fprintf(stderr, "nl_phone_launch: %s\n", dlerror());
        return 127;
    }
    using Create = jint (*)(JavaVM**, void**, void*);
    // Looked up at run time, so the launcher itself needs no JVM to link or to run without --jvm.
    auto create = reinterpret_cast<Create>(dlsym(jvm, "JNI_CreateJavaVM"));
    if (!create) {
        std::fprintf(stderr, "nl_phone_launch: %s has no JNI_CreateJavaVM\n", libjvm);
        return 127;
    }
    // The option keeps a bare pointer into this string, which must outlive the create call.
    std::string classPath = "-Djava.class.path=" + classes;
    JavaVMOption options[2] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = 2;
    init.options = options;
    init.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
        std::fprintf(stderr, "nl_phone_launch: the JVM did not start\n");
        return 127;
    }
    jclass host = env->FindClass("com/nitroloop/phonetest/PhoneHost");
    if (Failed(env, "PhoneHost")) return 127;
    const JNINativeMethod natives[] = {{const_cast<char*>("nativeRunMain"),
                                        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)I"),
                                        reinterpret_cast<void*>(&NativeRunMain)}};
    // Has to come before start: NativeRunMain has no exported JNI name by which the VM could find
    // it. The signature must match the Java declaration, or registering throws.
    env->RegisterNatives(host, natives, 1);
    if (Failed(env, "RegisterNatives")) return 127;
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray jargs = env->NewObjectArray(jsize(args.size()), stringClass, nullptr);
    for (size_t i = 0; i < args.size(); ++i) {
        jstring arg = env->NewStringUTF(args[i].c_str());
        env->SetObjectArrayElement(jargs, jsize(i), arg);
        env->DeleteLocalRef(arg);
    }
    jmethodID start = env->GetStaticMethodID(host, "start", "(Ljava/lang/String;[Ljava/lang/String;)I");
    if (Failed(env, "PhoneHost.start")) return 127;
    jstring jlibrary = env->NewStringUTF(library);
    const jint code = env->CallStaticIntMethod(host, start, jlibrary, jargs);
    if (Failed(env, "the game's run")) return 127;
    jmethodID calls = env->GetStaticMethodID(host, "calls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(host, calls));
    if (Failed(env, "PhoneHost.calls")) return 127;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::printf("host calls:\n%s", chars);
    env->ReleaseStringUTFChars(text, chars);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string libjvm, classes;
    if (args.size() >= 3 && args[0] == "--jvm") {
        libjvm = args[1];
        classes = args[2];
        args.erase(args.begin(), args.begin() + 3);
    }
    // Also reached when --jvm is followed by only two values, since all three words were removed
    // above.
    if (args.empty()) {
        std::fprintf(stderr, "usage: nl_phone_launch [--jvm LIBJVM CLASSES] LIBMAIN ARGS...\n");
        return 2;
    }
    const std::string library = args[0];
    args.erase(args.begin());
    const int code = libjvm.empty() ? RunMain(library.c_str(), "SDL_main", args)
                                    : RunOnJvm(libjvm.c_str(), classes, library.c_str(), args);
    std::printf("SDL_main answered %d\n", code);
    // _Exit does not flush stdio, so without this, text still buffered for a pipe or file would be
    // lost.
    std::fflush(nullptr);
    // The VM's own threads may still run: the process ends here, as the activity's does.
    std::_Exit(code);
}
