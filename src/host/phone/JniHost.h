#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/Host.h"

// The host on the phone: the static methods of the Java activity, called through the native
// interface.
//
// The activity class is found once, when the host is made (in JNI_OnLoad, through the class loader
// that loaded this library, which is the application's), and held as a global reference; so is
// every method ID, the game's own methods looked up at once and others at their first call. A
// thread the engine attached therefore finds them whatever class loader its own context has.
// A missing class or method (or a signature whose arguments the game did not pass) drops the
// call, with the VM's exception cleared, so the game goes on as if the host had nothing to do.
// Ints pass as ints, texts as new Java strings (see JavaText); every local reference is released
// before the call returns. An exception the Java method throws is cleared too: no result is read,
// and the engine's thread must not run on with an exception pending.
//
// A thread the VM does not know is attached for the length of one call and detached again.
//
// The version name is the one the host gave (setVersionName, from GameSurface's initialisation)
// when there is one, else the activity's static "getVersionName" "()Ljava/lang/String;" when it
// has one and it returns a string, else the version this library was built as.
class JniHost : public Host {
public:
    static constexpr const char* ACTIVITY_CLASS = "com/pelmora/game/vorda1/MainActivity";
    static constexpr const char* VERSION_METHOD = "getVersionName";
    static constexpr const char* VERSION_SIGNATURE = "()Ljava/lang/String;";

    // The VM must outlive the host. Looks the class up on the calling thread.
    explicit JniHost(JavaVM* vm, std::string className = ACTIVITY_CLASS);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    bool callStaticVoid(const std::string& name, const std::string& signature,
                        const std::vector<HostArg>& args) override;
    std::string getVersionName() const override;
    void setVersionName(const std::string& version);

    // The argument kinds of a void signature, 'I' for int and 'S' for a string, in order; false
    // for a signature with a result or with kinds the game never passes.
    static bool argumentKinds(const std::string& signature, std::string& kinds);

private:
    jmethodID method(JNIEnv* env, const std::string& name, const std::string& signature) const;

    JavaVM* mVm;
    jclass mClass = nullptr;  // global reference, or null when the class is missing
    mutable std::mutex mLock;
    mutable std::map<std::string, jmethodID> mMethods;  // by name + signature; null when missing
    std::string mVersionName;
};
