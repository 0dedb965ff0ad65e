#pragma once
// A frame of JNI local references: every local reference made while it lives is freed when it
// ends, so a call made once a frame for hours never fills the VM's local reference table.

#include <jni.h>

namespace nl {

class JniLocalFrame {
public:
    /// Room for `capacity` local references (the VM grows it when more are made).
    explicit JniLocalFrame(JNIEnv* env, jint capacity = 16) : env_(env) {
        pushed_ = env_ && env_->PushLocalFrame(capacity) == JNI_OK;
    }
    ~JniLocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

    /// False when the VM could not make room (out of memory; its exception is pending).
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_ = false;
};

}  // namespace nl
