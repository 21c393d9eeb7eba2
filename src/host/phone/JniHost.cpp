/*
 * Calls static void methods of the activity by name and signature, and finds the version name.
 * callStaticVoid first checks the arguments against the signature, then attaches to the VM,
 * fetches the method ID, builds the Java values and calls. One mutex guards both the method cache
 * and the stored version name, so neither may be held locked while calling method.
 */
#include "host/phone/JniHost.h"

#include <utility>

#include "host/phone/JavaText.h"
#include "host/phone/JniSupport.h"

namespace {

// The activity's methods that the game calls, looked up when the host is made.
const char* const GAME_METHODS[][2] = {
    {"showExitDlg", "()V"},          {"playVibrate", "()V"},
    {"sendFeedback", "()V"},         {"shareCustomLevels", "(Ljava/lang/String;)V"},
    {"showShareSolvedLevelDlg", "(II)V"}, {"showAdBanner", "()V"},
    {"hideAdBanner", "()V"},         {"loadAdFullPage", "()V"},
    {"showAdFullPage", "()V"},       {"showCloudPage", "()V"},
    {"showRankingPage", "()V"},      {"submitClearedLevelCount", "()V"},
    {"submitMastersRecords", "()V"}, {JniHost::VERSION_METHOD, JniHost::VERSION_SIGNATURE},
};

}  // namespace

JniHost::JniHost(JavaVM* vm, std::string className) : mVm(vm) {
    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) return;
    mClass = JniSupport::findClassGlobal(env, className);
    // The results are ignored here: the call is made to fill the cache that later calls read.
    for (const auto& m : GAME_METHODS) method(env, m[0], m[1]);
}

JniHost::~JniHost() {
    if (mClass == nullptr) return;
    const JniThreadEnv threadEnv(mVm);
    if (JNIEnv* env = threadEnv.get()) env->DeleteGlobalRef(mClass);
}

// Finds an ID in the cache or looks it up under the lock, so two threads cannot fill the map at
// once. A null result is stored as well, so a missing method is searched for once. The key is the
// name joined to the signature, as in "showAdBanner()V", which keeps overloads apart.
jmethodID JniHost::method(JNIEnv* env, const std::string& name, const std::string& signature) const {
    if (mClass == nullptr) return nullptr;
    const std::string key = name + signature;
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mMethods.find(key);
    if (it == mMethods.end()) {
        it = mMethods.emplace(key, JniSupport::findStaticMethod(env, mClass, name, signature)).first;
    }
    return it->second;
}

bool JniHost::argumentKinds(const std::string& signature, std::string& kinds) {
    kinds.clear();
    static const std::string STRING = "Ljava/lang/String;";
    if (signature.size() < 3 || signature.front() != '(' || signature.compare(signature.size() - 2, 2, ")V") != 0)
        return false;
    // The index of the closing parenthesis. "(Ljava/lang/String;I)V" is walked from 1 up to it and
    // gives "SI"; "()V" has it at 1, so the loop does not run and the empty list is a valid
    // answer.
    const size_t end = signature.size() - 2;
    for (size_t i = 1; i < end;) {
        if (signature[i] == 'I') {
            kinds += 'I';
            ++i;
        } else if (signature.compare(i, STRING.size(), STRING) == 0 && i + STRING.size() <= end) {
            kinds += 'S';
            i += STRING.size();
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
        // The kinds are only 'I' or 'S', so an argument passes exactly when holding an int agrees
        // with the letter being 'I'.
        if (std::holds_alternative<int>(args[i]) != (kinds[i] == 'I')) return false;
    }

    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env == nullptr) return false;
    const jmethodID id = method(env, name, signature);
    if (id == nullptr) return false;

    // Keeps the new strings referenced until the call is over, and frees those already made on an
    // early return. Declared after threadEnv, it is destroyed first, while the thread is still
    // attached.
    std::vector<JniLocalRef> strings;
    strings.reserve(args.size());
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = static_cast<jint>(*number);
        } else {
            jstring text = JavaText::newString(env, std::get<std::string>(args[i]));
            if (JniSupport::clearedException(env) || text == nullptr) return false;
            strings.emplace_back(env, text);
            values[i].l = text;
        }
    }
    // The array form of the call is used because the number of arguments is known only at run
    // time.
    env->CallStaticVoidMethodA(mClass, id, values.data());
    JniSupport::clearedException(env);
    // True means the Java method was called, even if it threw.
    return true;
}

void JniHost::setVersionName(const std::string& version) {
    std::lock_guard<std::mutex> lock(mLock);
    mVersionName = version;
}

std::string JniHost::getVersionName() const {
    {
        // The lock ends with this block because method takes the same non-recursive mutex below;
        // holding it there would deadlock.
        std::lock_guard<std::mutex> lock(mLock);
        if (!mVersionName.empty()) return mVersionName;
    }
    const JniThreadEnv threadEnv(mVm);
    JNIEnv* env = threadEnv.get();
    if (env != nullptr) {
        if (const jmethodID id = method(env, VERSION_METHOD, VERSION_SIGNATURE)) {
            const JniLocalRef result(env, env->CallStaticObjectMethod(mClass, id));
            std::string version;
            // The exception is cleared before the string is read, since string calls must not be
            // made with one pending. An empty string from Java is returned as it is, whereas an
            // empty stored name counts as not given.
            if (!JniSupport::clearedException(env) && JavaText::read(env, static_cast<jstring>(result.get()), version))
                return version;
        }
    }
    return VORDA_VERSION_STRING;
}
