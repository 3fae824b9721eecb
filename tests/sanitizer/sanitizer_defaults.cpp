// Built into every executable of a DEMOS_SANITIZE build: the settings the
// sanitizers start with, so a test behaves the same run by hand, by ctest or
// by CI, with no environment. ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS
// still override single flags.
//
// Compiled without the sanitizers: their runtime calls these before it has
// set itself up.

#include "sanitizer_options.h"

#ifndef DEMOS_LSAN_SUPPRESSIONS
#error "DEMOS_LSAN_SUPPRESSIONS must name tests/sanitizer/lsan.supp"
#endif

extern "C" const char* __asan_default_options()
{
    // The link order options: see sanitizer_options.h.
    //
    // intercept_tls_get_addr=0: this runtime (GCC 12) takes a dynamic TLS
    // block for one with an old glibc header whenever the block happens to
    // start at that header's size past a page boundary, and reads a bogus
    // range from the two words before it; the leak check's tracer then
    // faults while scanning it ("Tracer caught signal 11") at exit, after
    // the test has passed. The LLVM library that Mesa's software driver
    // loads with it keeps its thread-locals in such blocks (it is built for
    // dynamic TLS), so the crash came and went with the heap layout. Without
    // the interception the blocks are plain heap blocks, reached through the
    // thread's DTV like any other.
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:"
           DEMOS_ASAN_LINK_ORDER_OPTIONS ":intercept_tls_get_addr=0";
}

extern "C" const char* __ubsan_default_options()
{
    return DEMOS_UBSAN_OPTIONS;
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" DEMOS_LSAN_SUPPRESSIONS ":" DEMOS_LSAN_REPORT_OPTIONS;
}

// Keeps every library loaded until the process ends. Closing the X display
// unloads Mesa's driver, and SDL_Quit unloads the libraries SDL opened
// itself; their globals then stop being roots for the leak check, so blocks
// those globals still point to are reported as leaks, and with the library
// gone the report cannot name it, so no suppression can match. Kept loaded,
// such blocks stay reachable, and a real leak inside them is reported by
// the library's name. The executable exports this definition
// (--export-dynamic-symbol), so it is the one the libraries bind to.
extern "C" int dlclose(void*)
{
    return 0;
}
