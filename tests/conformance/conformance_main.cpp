// Runs the registered cases and prints one line per case and a summary:
//
//   win32_conformance.exe [wine | browser] [case-name ...]
//
// "wine" says the suite runs under Wine, "browser" that it runs in the
// browser build of our layer (see conformance.h); names choose
// cases to run (all but the driven ones when none is given). Exits 0 only when every chosen case
// passed, and prints "conformance: N cases passed" only then, so a run that
// never got here (no display, a crash) cannot pass for a good one.
#include "conformance.h"

#include <cstdio>
#include <cstring>

namespace {

struct RegisteredCase {
    const char* name;
    ConformanceFunction function;
    bool onlyWhenNamed;
};

constexpr int kMaxCases = 256;
RegisteredCase cases[kMaxCases];
int caseCount = 0;
int mismatches = 0;
bool underWine = false;
bool inBrowser = false;

constexpr int kMaxChosen = 32;
char commandWords[1024];
const char* chosen[kMaxChosen];
int chosenCount = 0;

void ReadCommandLine(const char* commandLine)
{
    std::snprintf(commandWords, sizeof(commandWords), "%s", commandLine ? commandLine : "");
    for (char* word = std::strtok(commandWords, " \t"); word; word = std::strtok(nullptr, " \t")) {
        if (std::strcmp(word, "wine") == 0) {
            underWine = true;
        } else if (std::strcmp(word, "browser") == 0) {
            inBrowser = true;
        } else if (chosenCount < kMaxChosen) {
            chosen[chosenCount++] = word;
        }
    }
}

bool IsChosen(const RegisteredCase& candidate)
{
    if (chosenCount == 0) {
        return !candidate.onlyWhenNamed;
    }
    for (int i = 0; i < chosenCount; ++i) {
        if (std::strcmp(chosen[i], candidate.name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int RegisterConformanceCase(const char* name, ConformanceFunction function, bool onlyWhenNamed)
{
    if (caseCount < kMaxCases) {
        cases[caseCount++] = {name, function, onlyWhenNamed};
    } else {
        std::printf("conformance: too many cases, %s left out\n", name);
        ++mismatches;
    }
    return caseCount;
}

void ReportMismatch(const char* file, int line, const char* what, long long actual,
                    long long expected)
{
    ++mismatches;
    std::printf("%s:%d: %s is %lld, expected %lld\n", file, line, what, actual, expected);
    std::fflush(stdout);
}

bool RunningUnderWine()
{
    return underWine;
}

void NoteWineDifference(const char* file, int line, const char* what, long long windowsValue,
                        long long wineValue, const char* reason)
{
    std::printf("%s:%d: known Wine difference: %s is %lld on Windows, %lld under Wine (%s)\n",
                file, line, what, windowsValue, wineValue, reason);
}

bool RunningInBrowser()
{
    return inBrowser;
}

void NoteBrowserDifference(const char* file, int line, const char* what, long long windowsValue,
                           long long browserValue, const char* reason)
{
    std::printf("%s:%d: known browser difference: %s is %lld on Windows, %lld in the browser"
                " (%s)\n",
                file, line, what, windowsValue, browserValue, reason);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    ReadCommandLine(commandLine);
    int ran = 0;
    int failedCases = 0;
    for (int i = 0; i < caseCount; ++i) {
        if (!IsChosen(cases[i])) {
            continue;
        }
        int before = mismatches;
        std::printf("[ RUN  ] %s\n", cases[i].name);
        std::fflush(stdout);
        cases[i].function();
        bool passed = mismatches == before;
        std::printf("[ %s ] %s\n", passed ? " OK " : "FAIL", cases[i].name);
        std::fflush(stdout);
        ++ran;
        failedCases += passed ? 0 : 1;
    }
    if (ran == 0 || failedCases > 0 || mismatches > 0) {
        std::printf("conformance: %d of %d cases failed%s\n", failedCases, ran,
                    ran == 0 ? " (no case chosen)" : "");
        return 1;
    }
    std::printf("conformance: %d cases passed\n", ran);
    return 0;
}
