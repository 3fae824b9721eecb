// A Windows program for the launcher's own test: it writes the text of
// DEMOS_TEST_OUTPUT to its output, as it is, and ends with the exit code
// DEMOS_TEST_EXIT_CODE (decimal, up to 4294967295). The text may look like
// anything the launcher could be misled by; the code read must be this one.
// Ends with 2 when the code is missing or not a number, so that a broken
// environment is never taken for the code asked for.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The variable's value, or nullptr when it is not set; the value is at
// most 32767 characters, as Windows allows.
const char* Setting(const char* name, char (&value)[32768])
{
    DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    return length > 0 && length < sizeof(value) ? value : nullptr;
}

} // namespace

int main()
{
    static char output[32768];
    static char code[32768];
    if (const char* text = Setting("DEMOS_TEST_OUTPUT", output)) {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
    const char* digits = Setting("DEMOS_TEST_EXIT_CODE", code);
    char* end = nullptr;
    errno = 0;
    unsigned long value = digits ? std::strtoul(digits, &end, 10) : 0;
    if (!digits || *end != '\0' || errno != 0 || value > 0xFFFFFFFFul) {
        std::fprintf(stderr, "no exit code in DEMOS_TEST_EXIT_CODE\n");
        return 2;
    }
    ExitProcess(static_cast<UINT>(value));
}
