#pragma once

#include <memory>

#include "app/Host.h"
#include "support/ScopedEngineServices.h"

// The engine's services for one test (ScopedEngineServices) and the game's state on top: no host,
// and MyGame as a fresh start leaves it, on construction and again on destruction.
class ScopedGameServices : public ScopedEngineServices {
public:
    ScopedGameServices();
    ~ScopedGameServices();

    // Replace the host for the rest of the test; returns what it installed.
    template <class T>
    T* setHost(std::unique_ptr<T> host) {
        T* raw = host.get();
        Host::install(std::move(host));
        return raw;
    }
};
