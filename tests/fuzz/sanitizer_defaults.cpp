// The fuzzer's sanitizer settings, built into it so that run.sh and a run
// by hand start alike; ASAN_OPTIONS and UBSAN_OPTIONS still override single
// flags. Compiled without the sanitizers: their runtime calls these before
// it has set itself up.
#include "sanitizer_options.h"

extern "C" const char* __asan_default_options()
{
    // A failure aborts, so libFuzzer keeps the input that caused it.
    return "detect_leaks=1:abort_on_error=1";
}

extern "C" const char* __ubsan_default_options()
{
    return DEMOS_UBSAN_OPTIONS;
}
