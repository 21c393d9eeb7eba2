#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "host/Host.h"

// The host on the phone: the static methods of the Java activity, called through the native
// interface.
//
// Each call looks the method up by class, name and signature; a missing class or method (or a
// signature whose arguments the game did not pass) drops the call, with the VM's exception
// cleared, so the game goes on as if the host had nothing to do. Ints pass as ints, texts as new
// Java strings (see JavaText); every local reference is released before the call returns. An
// exception the Java method throws is cleared too: no result is read, and the engine's thread
// must not run on with an exception pending.
//
// The calls come on the engine's thread, which on the phone is a thread of the VM. A thread the
// VM does not know is attached for the length of one call and detached again.
//
// The version name is the activity's static "getVersionName" "()Ljava/lang/String;" when it has
// one and it returns a string, else the version this library was built as (VORDA_VERSION_STRING).
class JniHost : public Host {
public:
    static constexpr const char* kActivityClass = "com/pelmora/game/vorda1/MainActivity";
    static constexpr const char* kVersionMethod = "getVersionName";
    static constexpr const char* kVersionSignature = "()Ljava/lang/String;";

    // The VM must outlive the host.
    explicit JniHost(JavaVM* vm, std::string className = kActivityClass);

    bool callStaticVoid(const std::string& name, const std::string& signature,
                        const std::vector<HostArg>& args) override;
    std::string getVersionName() const override;

    // The argument kinds of a void signature, 'I' for int and 'S' for a string, in order; false
    // for a signature with a result or with kinds the game never passes.
    static bool argumentKinds(const std::string& signature, std::string& kinds);

private:
    JavaVM* mVm;
    std::string mClassName;
};
