#include "app/Host.h"

namespace {

// Stands in before start-up installs a real host: it offers no methods.
class HostWithoutMethods : public Host {
public:
    bool callStaticVoid(const std::string&, const std::string&, const std::vector<HostArg>&) override {
        return false;
    }
    std::string getVersionName() const override { return {}; }
};

std::unique_ptr<Host>& installed() {
    // Never destroyed, like the scene runner (SceneRunner::current): at exit the service stays
    // installed, and nothing of it runs during static destruction.
    static auto* const instance = new std::unique_ptr<Host>();
    return *instance;
}

}  // namespace

Host& Host::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<HostWithoutMethods>();
    return *instance;
}

void Host::install(std::unique_ptr<Host> host) { installed() = std::move(host); }
