// The sanitizers' option strings, written once: the defaults built into
// every executable of a DEMOS_SANITIZE build (sanitizer_defaults.cpp), the
// fuzzer's (tests/fuzz), and the ASAN_OPTIONS a test hands a program it
// starts (program_session.cpp, the long run), which adds its own options
// to the shared ones. Plain string literals, so that they can be joined at
// compile time: the runtime reads the defaults before it has set itself up.
#pragma once

#include <cstdlib>
#include <string>

// A preload (a frame counter, a library keeper) may come before the
// sanitizer runtime in the load order; none of them allocates.
#define DEMOS_ASAN_LINK_ORDER_OPTIONS "verify_asan_link_order=0"

// A fault found by UndefinedBehaviorSanitizer ends the process, with the
// stack that led to it.
#define DEMOS_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1"

// The report of used leak suppressions would land in the programs' stderr,
// which the tests read.
#define DEMOS_LSAN_REPORT_OPTIONS "print_suppressions=0"

// The ASAN_OPTIONS setting ("ASAN_OPTIONS=...") for a program a test
// starts: the options of the test's own environment, then the shared link
// order options, then additions (none when empty), which win over both.
inline std::string AsanOptionsSetting(const std::string& additions = "")
{
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string setting = "ASAN_OPTIONS=";
    if (inherited != nullptr && *inherited != '\0') {
        setting += std::string(inherited) + ":";
    }
    setting += DEMOS_ASAN_LINK_ORDER_OPTIONS;
    if (!additions.empty()) {
        setting += ":" + additions;
    }
    return setting;
}
