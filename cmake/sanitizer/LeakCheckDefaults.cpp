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
// - print_suppressions=0: a headless run's standard error stays quiet, the list of used
//   suppressions is not printed.
// - intercept_tls_get_addr=0: the runtime's __tls_get_addr hook takes a dynamic TLS block that starts
//   16 bytes into a page for one with the header of a C library older than 2.25, and records the two
//   words before it (the allocator's chunk header) as the block's address and size. At exit the leak
//   checker's tracer scans that range and crashes ("Tracer caught signal 11", exit status 134). Mesa's
//   driver has such a block, and where it lands depends on everything allocated before it, so a run
//   failed or passed with the length of a path. Without the hook the blocks are still scanned: they
//   are heap chunks that the thread's TLS points to. tests/sanitizer shows the crash and the cure.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0:intercept_tls_get_addr=0";
}

extern "C" int dlclose(void*) { return 0; }

// Mesa's software rasteriser (llvmpipe) starts a drawing thread per processor in every program,
// and the tests run many programs at once. In these programs it draws on the calling thread, and the
// leak checker has fewer threads to stop at exit; a value set from outside stays.
#include <cstdlib>
namespace {
[[maybe_unused]] const bool SINGLE_THREADED_RASTERISER = setenv("LP_NUM_THREADS", "0", 0) == 0;
}  // namespace
