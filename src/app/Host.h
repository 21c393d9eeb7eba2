#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

// One argument of a host method: the game passes ints and texts only.
using HostArg = std::variant<int, std::string>;

// The application that hosts the game and offers services by name: advertisements, leaderboards,
// the cloud page, feedback mail, sharing, vibration and the exit dialog. On the phone this is the
// Java activity reached through the native interface; on a desktop it is DesktopHost.
//
// A call names a static method and its platform signature ("()V", "(II)V",
// "(Ljava/lang/String;)V"). A host that has no such method drops the call, which the game treats
// as "nothing to do"; no result is read.
class Host {
public:
    virtual ~Host() = default;

    // Returns false when the host has no method of that name and signature.
    virtual bool callStaticVoid(const std::string& name, const std::string& signature,
                                const std::vector<HostArg>& args) = 0;
    // The application's version name as the host reports it.
    virtual std::string getVersionName() const = 0;

    // The process-wide host. Until one is installed a host without methods serves, so calls are
    // dropped and the version is empty.
    static Host& current();
    static void install(std::unique_ptr<Host> host);
};
