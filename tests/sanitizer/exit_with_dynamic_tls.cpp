// Exits with a dynamic TLS block that starts 16 bytes into a page, and so runs the leak checker
// over it.
//
// The sanitizer runtime's __tls_get_addr hook takes a block starting at that offset for one that
// carries the header of a C library older than 2.25, and reads the two words before it as the
// block's address and size. Here those words are the allocator's own chunk header; at exit the leak
// checker's tracer scans the range they make up and dies ("Tracer caught signal 11"). The headless
// runs met this whenever Mesa's block landed there, which depends on everything allocated before it.
// The sanitizer build's defaults switch the hook off; this program ends with status 0 only then.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<char* (*)()>(dlsym(library, "touchDynamicTlsBlock"));
    if (touch == nullptr) {
        std::fprintf(stderr, "%s has no touchDynamicTlsBlock\n", argv[1]);
        return 2;
    }

    // Fresh chunks of one size follow each other at a fixed stride: take them until the next one
    // starts 16 bytes into a page, so that the C library's malloc for the block gets that one. They
    // stay reachable (a static pointer below) and are no leak.
    constexpr std::size_t BLOCK_SIZE = 24;
    constexpr std::uintptr_t PAGE = 4096;
    constexpr std::uintptr_t SUSPECT_OFFSET = 16;
    auto* kept = new std::vector<void*>();
    kept->reserve(1 << 16);
    auto previous = reinterpret_cast<std::uintptr_t>(std::malloc(BLOCK_SIZE));
    kept->push_back(reinterpret_cast<void*>(previous));
    while (kept->size() < kept->capacity()) {
        auto next = reinterpret_cast<std::uintptr_t>(std::malloc(BLOCK_SIZE));
        kept->push_back(reinterpret_cast<void*>(next));
        if ((next + (next - previous)) % PAGE == SUSPECT_OFFSET) break;
        previous = next;
    }
    static std::vector<void*>* const stillReachable = kept;

    auto block = reinterpret_cast<std::uintptr_t>(touch());
    if (block % PAGE != SUSPECT_OFFSET) {
        // The layout was not reached: the test would prove nothing, so it says so and fails.
        std::fprintf(stderr, "the TLS block is at %#jx, not 16 bytes into a page (%zu chunks taken)\n",
                     static_cast<std::uintmax_t>(block), stillReachable->size());
        return 1;
    }
    std::printf("TLS block at %#jx\n", static_cast<std::uintmax_t>(block));
    return 0;
}
