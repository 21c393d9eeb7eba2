// A library whose thread-local data lives in a dynamic TLS block: loaded with dlopen, it has no
// place in the static TLS area, so the C library allocates the block with malloc on first use,
// exactly as it does for Mesa's driver in the headless runs.
thread_local char dynamicTlsBlock[24];

extern "C" char* touchDynamicTlsBlock() { return dynamicTlsBlock; }
