/*
 * Obtains a JNIEnv for the calling thread and wraps class and method lookups so that a failed one
 * comes back as null with no Java exception left pending. JniThreadEnv attaches the thread only
 * when the VM reports it detached, and its destructor undoes only that attachment.
 */
#include "host/phone/JniSupport.h"

JniThreadEnv::JniThreadEnv(JavaVM* vm) : mVm(vm) {
    if (vm == nullptr) return;
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        mEnv = static_cast<JNIEnv*>(env);
    } else if (status == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
        const jint result = vm->AttachCurrentThread(&attached, nullptr);
#else
        const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
        if (result == JNI_OK) {
            mEnv = attached;
            mAttached = true;
        }
    }
}

JniThreadEnv::~JniThreadEnv() {
    if (mAttached) mVm->DetachCurrentThread();
}

bool JniSupport::clearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass JniSupport::findClassGlobal(JNIEnv* env, const std::string& className) {
    jclass local = env->FindClass(className.c_str());
    // The exception is cleared before anything else, because JNI forbids most calls, NewGlobalRef
    // among them, while one is pending.
    if (clearedException(env) || local == nullptr) return nullptr;
    // A local reference dies with its native frame, while the global one lasts until the caller
    // deletes it.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (clearedException(env)) return nullptr;
    return global;
}

jmethodID JniSupport::findStaticMethod(JNIEnv* env, jclass cls, const std::string& name, const std::string& signature) {
    if (cls == nullptr) return nullptr;
    jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (clearedException(env)) return nullptr;
    return method;
}
