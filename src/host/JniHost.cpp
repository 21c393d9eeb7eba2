/*
 * Calls static methods of one Java class, with only the VM pointer and the class name kept between
 * calls, so class and method are looked up afresh each time. callStaticVoid checks the signature
 * against the arguments before it touches the VM; then, as in getVersionName, ThreadEnv supplies
 * the environment, and findClass and findStaticMethod resolve the target. Failure is passed along
 * as null: a null environment, class or method ends the attempt. Each caller declares ThreadEnv
 * before its LocalRefs, so they are destroyed first, while the thread is still attached.
 */
#include "host/JniHost.h"

#include <utility>

#include "host/JavaText.h"

namespace {

// The JNIEnv of the calling thread, attaching the thread for this object's lifetime when the VM
// does not know it yet.
class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm) : mVm(vm) {
        if (vm == nullptr) return;
        void* env = nullptr;
        const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
        // A thread the VM already knows leaves mAttached false, so the destructor does not detach
        // a thread that was attached elsewhere. With a status other than these two, mEnv stays
        // null.
        if (status == JNI_OK) {
            mEnv = static_cast<JNIEnv*>(env);
        } else if (status == JNI_EDETACHED) {
            JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
            const jint result = vm->AttachCurrentThread(&attached, nullptr);
#else
            // Outside Android, jni.h declares this parameter as void**, while Android's takes
            // JNIEnv**, hence the two forms.
            const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
            if (result == JNI_OK) {
                mEnv = attached;
                mAttached = true;
            }
        }
    }
    ~ThreadEnv() {
        if (mAttached) mVm->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    JNIEnv* get() const { return mEnv; }

private:
    JavaVM* mVm;
    JNIEnv* mEnv = nullptr;
    bool mAttached = false;
};

// A local reference deleted when it goes out of scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : mEnv(env), mRef(ref) {}
    ~LocalRef() {
        if (mRef != nullptr) mEnv->DeleteLocalRef(mRef);
    }
    // Emptying the source leaves one owner, so the reference is deleted once. std::vector needs
    // this constructor for its elements, as copying is deleted.
    LocalRef(LocalRef&& other) noexcept : mEnv(other.mEnv), mRef(std::exchange(other.mRef, nullptr)) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef& operator=(LocalRef&&) = delete;

    jobject get() const { return mRef; }

private:
    JNIEnv* mEnv;
    jobject mRef;
};

// True, with the exception cleared, when a VM call left one pending.
bool clearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The activity's static method, or null with the exception of the failed lookup cleared.
jmethodID findStaticMethod(JNIEnv* env, const LocalRef& cls, const std::string& name,
                           const std::string& signature) {
    // A failed findClass arrives here as a LocalRef holding null, which must not reach
    // GetStaticMethodID.
    if (cls.get() == nullptr) return nullptr;
    jmethodID method = env->GetStaticMethodID(static_cast<jclass>(cls.get()), name.c_str(), signature.c_str());
    if (clearedException(env)) return nullptr;
    return method;
}

LocalRef findClass(JNIEnv* env, const std::string& className) {
    jclass cls = env->FindClass(className.c_str());
    // FindClass leaves an exception pending when it fails, and further lookups may not run until
    // it is cleared.
    if (clearedException(env)) cls = nullptr;
    return LocalRef(env, cls);
}

}  // namespace

JniHost::JniHost(JavaVM* vm, std::string className) : mVm(vm), mClassName(std::move(className)) {}

bool JniHost::argumentKinds(const std::string& signature, std::string& kinds) {
    kinds.clear();
    static const std::string kString = "Ljava/lang/String;";
    // Three characters is the shortest form, "()V". The size test comes first because size() - 2
    // would wrap around on a shorter text.
    if (signature.size() < 3 || signature.front() != '(' || signature.compare(signature.size() - 2, 2, ")V") != 0)
        return false;
    // Index of the closing parenthesis. For "(ILjava/lang/String;)V" it is 20: 'I' moves i from 1
    // to 2, the 18 characters of the string type move it to 20, and kinds is "IS". For "()V" it is
    // 1, so the loop is skipped and kinds stays empty.
    const size_t end = signature.size() - 2;
    for (size_t i = 1; i < end;) {
        if (signature[i] == 'I') {
            kinds += 'I';
            ++i;
        } else if (signature.compare(i, kString.size(), kString) == 0 && i + kString.size() <= end) {
            kinds += 'S';
            i += kString.size();
        } else {
            kinds.clear();
            return false;
        }
    }
    return true;
}

bool JniHost::callStaticVoid(const std::string& name, const std::string& signature,
                             const std::vector<HostArg>& args) {
    // The signature decides how the VM reads the arguments: a mismatch would make it read what
    // was never passed, so such a call is dropped before the VM sees it.
    std::string kinds;
    if (!argumentKinds(signature, kinds) || kinds.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        // Both sides must agree: a string for 'I' or an int for 'S' drops the call.
        if (std::holds_alternative<int>(args[i]) != (kinds[i] == 'I')) return false;
    }

    const ThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) return false;

    const LocalRef cls = findClass(env, mClassName);
    const jmethodID method = findStaticMethod(env, cls, name, signature);
    if (method == nullptr) return false;

    // Owns the Java strings until the call is over, since values holds only bare handles to them.
    // An early return below releases those made so far.
    std::vector<LocalRef> strings;
    strings.reserve(args.size());
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = static_cast<jint>(*number);
        } else {
            jstring text = JavaText::newString(env, std::get<std::string>(args[i]));
            if (clearedException(env) || text == nullptr) return false;
            strings.emplace_back(env, text);
            values[i].l = text;
        }
    }
    env->CallStaticVoidMethodA(static_cast<jclass>(cls.get()), method, values.data());
    // The result stays true after a Java exception: it says that the method was called, not that
    // it succeeded.
    clearedException(env);
    return true;
}

std::string JniHost::getVersionName() const {
    const ThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env != nullptr) {
        const LocalRef cls = findClass(env, mClassName);
        if (const jmethodID method = findStaticMethod(env, cls, kVersionMethod, kVersionSignature)) {
            const LocalRef result(env, env->CallStaticObjectMethod(static_cast<jclass>(cls.get()), method));
            std::string version;
            // The exception check comes first, so JavaText::read is not reached with one pending.
            // If either test fails, control falls through to the built-in version.
            if (!clearedException(env) && JavaText::read(env, static_cast<jstring>(result.get()), version))
                return version;
        }
    }
    return VORDA_VERSION_STRING;
}
