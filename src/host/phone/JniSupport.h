#pragma once

#include <jni.h>

#include <string>
#include <utility>

// Small helpers of the bridge to the Java host.

// The JNIEnv of the calling thread, attaching the thread for this object's lifetime when the VM
// does not know it yet.
class JniThreadEnv {
public:
    explicit JniThreadEnv(JavaVM* vm);
    ~JniThreadEnv();
    JniThreadEnv(const JniThreadEnv&) = delete;
    JniThreadEnv& operator=(const JniThreadEnv&) = delete;

    JNIEnv* get() const { return mEnv; }

private:
    JavaVM* mVm;
    JNIEnv* mEnv = nullptr;
    bool mAttached = false;
};

// A local reference deleted when it goes out of scope.
class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, jobject ref) : mEnv(env), mRef(ref) {}
    ~JniLocalRef() {
        if (mRef != nullptr) mEnv->DeleteLocalRef(mRef);
    }
    JniLocalRef(JniLocalRef&& other) noexcept : mEnv(other.mEnv), mRef(std::exchange(other.mRef, nullptr)) {}
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;
    JniLocalRef& operator=(JniLocalRef&&) = delete;

    jobject get() const { return mRef; }

private:
    JNIEnv* mEnv;
    jobject mRef;
};

class JniSupport {
public:
    JniSupport() = delete;

    // True, with the exception cleared, when a VM call left one pending.
    static bool clearedException(JNIEnv* env);
    // A global reference to the class, or null (with the failed lookup's exception cleared). The
    // lookup uses the class loader of the calling code: from JNI_OnLoad, the loader that loaded
    // this library, which is the host application's.
    static jclass findClassGlobal(JNIEnv* env, const std::string& className);
    // The static method of the class, or null with the exception of the failed lookup cleared.
    static jmethodID findStaticMethod(JNIEnv* env, jclass cls, const std::string& name, const std::string& signature);
};
