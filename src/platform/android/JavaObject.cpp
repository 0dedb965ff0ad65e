/*
 * Wraps a Java object in a global reference and calls its methods by name. A call gets the
 * thread's JNIEnv, opens a local frame, resolves the method id, calls, and then turns a pending
 * Java exception into a JavaError. Method ids are shared between threads under a mutex, while
 * field ids are looked up at each read. Results that are objects get their own global reference
 * before the frame frees the local one.
 */
#include "platform/android/JavaObject.h"

#include "platform/android/JniLocalFrame.h"

namespace nl {

JavaObject::JavaObject(JNIEnv* env, jobject object) {
    // A null object leaves object_ null: the wrapper then tests false, and a call on it throws
    // JavaError from EnvFor.
    if (env && object) object_ = env->NewGlobalRef(object);
}

JavaObject::~JavaObject() {
    if (!object_) return;
    // Env attaches the thread if necessary, so the last owner may let go on a thread that Java has
    // not seen before.
    if (JNIEnv* env = JniRuntime::Env()) env->DeleteGlobalRef(object_);
}

// Both preconditions are checked before JNI is touched, since calling a method on a null reference
// is undefined there.
JNIEnv* JavaObject::EnvFor(const char* method) const {
    JNIEnv* env = JniRuntime::Env();
    if (!env) throw JavaError(std::string("no Java VM: ") + method + " is not called");
    if (!object_) throw JavaError(std::string("no Java object: ") + method + " is not called");
    return env;
}

jmethodID JavaObject::Method(JNIEnv* env, const char* name, const char* signature) {
    // The signature is part of the key so that overloads keep separate ids, e.g.
    // "getLanguage()Ljava/lang/String;".
    const std::string key = std::string(name) + signature;
    {
        // The lock is not held during the JNI lookup. Two threads may therefore resolve the same
        // method at once; they get the same id, and emplace keeps the first entry.
        std::lock_guard lock(mutex_);
        if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    }
    jclass cls = env->GetObjectClass(object_);
    jmethodID id = env->GetMethodID(cls, name, signature);
    env->DeleteLocalRef(cls);
    // Throws before the id is stored, so a failed lookup is not cached and is tried again at the
    // next call.
    JniRuntime::ThrowIfPending(env, std::string("method ") + name + signature);
    std::lock_guard lock(mutex_);
    methods_.emplace(key, id);
    return id;
}

void JavaObject::CallVoid(const char* method, const char* signature) {
    JNIEnv* env = EnvFor(method);
    JniLocalFrame frame(env);
    jmethodID id = Method(env, method, signature);
    env->CallVoidMethod(object_, id);
    // The exception is cleared before JavaError is thrown, so the frame is popped during unwinding
    // with nothing pending.
    JniRuntime::ThrowIfPending(env, method);
}

void JavaObject::CallVoid(const char* method, const char* signature, std::string_view text) {
    JNIEnv* env = EnvFor(method);
    JniLocalFrame frame(env);
    jmethodID id = Method(env, method, signature);
    jstring arg = JniRuntime::ToJava(env, text);
    // Creating the string can itself fail with an exception pending, and JNI forbids calling a
    // method in that state.
    JniRuntime::ThrowIfPending(env, method);
    env->CallVoidMethod(object_, id, arg);
    JniRuntime::ThrowIfPending(env, method);
}

std::optional<std::string> JavaObject::CallString(const char* method, const char* signature) {
    JNIEnv* env = EnvFor(method);
    JniLocalFrame frame(env);
    jmethodID id = Method(env, method, signature);
    auto* answer = static_cast<jstring>(env->CallObjectMethod(object_, id));
    // Must come before the conversion: after an exception the answer is meaningless and JNI string
    // functions may not be called. A null answer passes this check and becomes none in ToUtf8.
    JniRuntime::ThrowIfPending(env, method);
    return JniRuntime::ToUtf8(env, answer);
}

std::optional<std::string> JavaObject::CallString(const char* method, const char* signature, std::string_view text) {
    JNIEnv* env = EnvFor(method);
    JniLocalFrame frame(env);
    jmethodID id = Method(env, method, signature);
    jstring arg = JniRuntime::ToJava(env, text);
    JniRuntime::ThrowIfPending(env, method);
    auto* answer = static_cast<jstring>(env->CallObjectMethod(object_, id, arg));
    JniRuntime::ThrowIfPending(env, method);
    return JniRuntime::ToUtf8(env, answer);
}

bool JavaObject::CallBool(const char* method, const char* signature) {
    JNIEnv* env = EnvFor(method);
    JniLocalFrame frame(env);
    jmethodID id = Method(env, method, signature);
    const jboolean answer = env->CallBooleanMethod(object_, id);
    JniRuntime::ThrowIfPending(env, method);
    return answer == JNI_TRUE;
}

jint JavaObject::CallInt(const char* method, const char* signature) {
    JNIEnv* env = EnvFor(method);
    JniLocalFrame frame(env);
    jmethodID id = Method(env, method, signature);
    const jint answer = env->CallIntMethod(object_, id);
    JniRuntime::ThrowIfPending(env, method);
    return answer;
}

std::unique_ptr<JavaObject> JavaObject::CallObject(const char* method, const char* signature,
                                                   std::optional<std::string_view> text) {
    JNIEnv* env = EnvFor(method);
    JniLocalFrame frame(env);
    jmethodID id = Method(env, method, signature);
    jobject answer = nullptr;
    // Tests whether a text was given, not whether it has content: an empty text still goes to the
    // one-argument form, and `signature` has to match that choice.
    if (text) {
        jstring arg = JniRuntime::ToJava(env, *text);
        JniRuntime::ThrowIfPending(env, method);
        answer = env->CallObjectMethod(object_, id, arg);
    } else {
        answer = env->CallObjectMethod(object_, id);
    }
    JniRuntime::ThrowIfPending(env, method);
    // Java null gives a non-null pointer to an empty wrapper, so callers test `*result`, not just
    // `result`.
    return std::make_unique<JavaObject>(env, answer);
}

std::unique_ptr<JavaObject> JavaObject::GetObjectField(const char* field, const char* signature) {
    JNIEnv* env = EnvFor(field);
    JniLocalFrame frame(env);
    jclass cls = env->GetObjectClass(object_);
    jfieldID id = env->GetFieldID(cls, field, signature);
    JniRuntime::ThrowIfPending(env, std::string("field ") + field);
    // No Java code runs when a field is read, so the check after the id lookup is enough. A null
    // field gives an empty wrapper, as in CallObject.
    return std::make_unique<JavaObject>(env, env->GetObjectField(object_, id));
}

jlong JavaObject::GetLongField(const char* field) {
    JNIEnv* env = EnvFor(field);
    JniLocalFrame frame(env);
    jclass cls = env->GetObjectClass(object_);
    jfieldID id = env->GetFieldID(cls, field, "J");
    JniRuntime::ThrowIfPending(env, std::string("field ") + field);
    return env->GetLongField(object_, id);
}

}  // namespace nl
