#pragma once
// A Java object held from C++ (a global reference) and called by method name and JNI signature.
// Method ids are looked up once per name and signature. Every call runs in its own frame of local
// references and is checked: a Java exception it raised, a method that is not there or a missing
// VM comes back as a JavaError (already logged), never as a pending exception.

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/android/JniRuntime.h"

namespace nl {

class JavaObject {
public:
    JavaObject() = default;
    /// Keeps `object` (a local or global reference of the caller, not taken over).
    JavaObject(JNIEnv* env, jobject object);
    ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    /// False for a null object.
    explicit operator bool() const { return object_ != nullptr; }
    /// The global reference (valid on any attached thread).
    jobject get() const { return object_; }

    /// `method` with no argument or one text; `signature` is its JNI form, e.g. "()V",
    /// "(Ljava/lang/String;)V", "()Ljava/lang/String;", "()Z".
    void CallVoid(const char* method, const char* signature);
    void CallVoid(const char* method, const char* signature, std::string_view text);
    /// A method answering a string; a null answer is none.
    std::optional<std::string> CallString(const char* method, const char* signature);
    std::optional<std::string> CallString(const char* method, const char* signature, std::string_view text);
    bool CallBool(const char* method, const char* signature);
    jint CallInt(const char* method, const char* signature);
    /// A method answering an object (null stays null); with a text argument when `text` is given.
    std::unique_ptr<JavaObject> CallObject(const char* method, const char* signature,
                                           std::optional<std::string_view> text = std::nullopt);
    /// The object field `field` of type `signature` ("Ljava/util/Locale;").
    std::unique_ptr<JavaObject> GetObjectField(const char* field, const char* signature);
    /// The long field `field`.
    jlong GetLongField(const char* field);

private:
    JNIEnv* EnvFor(const char* method) const;
    jmethodID Method(JNIEnv* env, const char* name, const char* signature);

    jobject object_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, jmethodID, std::less<>> methods_;
};

}  // namespace nl
