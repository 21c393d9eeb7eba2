// Linked into every program of the sanitizer build only (never into what ships).
//
// fontconfig loses a few bytes while it reads its configuration, and libdbus, which SDL opens for
// a window on X11, keeps its connection data to the end (this SDL does not shut it down on quit);
// the leak checker is told to ignore them (it reads these hooks at start-up).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
// A headless run's standard error stays quiet: the list of used suppressions is not printed.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
