// Linked into every program of the sanitizer build only (never into what ships).
//
// - fontconfig loses a few bytes while it reads its configuration, and libdbus, which SDL opens for
//   a window on X11, keeps its connection data to the end (this SDL does not shut it down on quit).
// - Mesa's software driver (swrast_dri.so with llvmpipe) keeps a few allocations for the life of
//   its display. SDL terminates its EGL display when a window's run ends, and Mesa then unloads the
//   driver; the leak checker, which looks at the allocations only at exit, would see them coming
//   from an unknown module that no suppression can name. So nothing is unloaded in these programs:
//   dlclose here leaves the library loaded, and the driver's allocations keep its name.
// The leak checker is told to ignore them (it reads these hooks at start-up).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n";
}
// A headless run's standard error stays quiet: the list of used suppressions is not printed.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

extern "C" int dlclose(void*) { return 0; }

// Mesa's software rasteriser (llvmpipe) draws on threads of its own. The leak checker stops every
// thread at exit to look at their stacks, and its tracer has been seen to crash on those threads
// ("Tracer caught signal 11", a headless run's exit status 134, depending on memory layout). In
// these programs llvmpipe draws on the calling thread instead; a value set from outside stays.
#include <cstdlib>
namespace {
[[maybe_unused]] const bool SINGLE_THREADED_RASTERISER = setenv("LP_NUM_THREADS", "0", 0) == 0;
}  // namespace
