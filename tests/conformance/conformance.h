// A small test harness for the Win32 subset, written against the Win32 API
// alone, so that one set of expectations runs against our layer and, built
// for Windows, against a real Win32 (Wine).
//
// A case is a function registered with CONFORMANCE_CASE; it checks results
// with EXPECT_RESULT. Cases run in the order of their files and lines, one
// after another, on the thread that entered WinMain.
//
// Where Wine's answer departs from what Windows documents and does, the case
// expects the Windows value and names the difference with
// EXPECT_RESULT_OR_WINE: under Wine (the suite is started with the word
// "wine" on its command line) Wine's value is expected instead, and the
// difference is printed, so neither side passes with a wrong answer.
//
// The browser build of our layer (the suite started with the word "browser")
// departs from Windows where the browser does: EXPECT_RESULT_OR_BROWSER
// names such a difference the same way, its value expected only there.
#pragma once

#include "win32.h"

typedef void (*ConformanceFunction)();

// Adds a case to the suite; used through CONFORMANCE_CASE and
// CONFORMANCE_DRIVEN_CASE.
int RegisterConformanceCase(const char* name, ConformanceFunction function, bool onlyWhenNamed);

#define CONFORMANCE_CASE(name)                                                             \
    static void name();                                                                    \
    static const int name##Registered = RegisterConformanceCase(#name, name, false);       \
    static void name()

// A case that waits for someone at the display (a modal box to dismiss):
// it runs only when named on the command line, by a test that plays that
// part.
#define CONFORMANCE_DRIVEN_CASE(name)                                                      \
    static void name();                                                                    \
    static const int name##Registered = RegisterConformanceCase(#name, name, true);        \
    static void name()

// Records a failed check of the running case (the case goes on).
void ReportMismatch(const char* file, int line, const char* what, long long actual,
                    long long expected);
bool RunningUnderWine();
void NoteWineDifference(const char* file, int line, const char* what, long long windowsValue,
                        long long wineValue, const char* reason);
bool RunningInBrowser();
void NoteBrowserDifference(const char* file, int line, const char* what, long long windowsValue,
                           long long browserValue, const char* reason);

inline bool CheckResult(const char* file, int line, const char* what, long long actual,
                        long long expected)
{
    if (actual != expected) {
        ReportMismatch(file, line, what, actual, expected);
        return false;
    }
    return true;
}

#define EXPECT_RESULT(actual, expected)                                                    \
    CheckResult(__FILE__, __LINE__, #actual, (long long)(actual), (long long)(expected))

#define EXPECT_TRUE(condition) EXPECT_RESULT((condition) ? 1 : 0, 1)

// Windows answers windowsValue; Wine answers wineValue instead (reason says
// how Wine differs).
#define EXPECT_RESULT_OR_WINE(actual, windowsValue, wineValue, reason)                    \
    (RunningUnderWine()                                                                    \
         ? (NoteWineDifference(__FILE__, __LINE__, #actual, (long long)(windowsValue),    \
                               (long long)(wineValue), reason),                            \
            CheckResult(__FILE__, __LINE__, #actual, (long long)(actual),                  \
                        (long long)(wineValue)))                                           \
         : CheckResult(__FILE__, __LINE__, #actual, (long long)(actual),                   \
                       (long long)(windowsValue)))

// Windows (and our layer over SDL) answers windowsValue; the browser build
// answers browserValue instead (reason says why the browser differs).
#define EXPECT_RESULT_OR_BROWSER(actual, windowsValue, browserValue, reason)              \
    (RunningInBrowser()                                                                    \
         ? (NoteBrowserDifference(__FILE__, __LINE__, #actual, (long long)(windowsValue), \
                                  (long long)(browserValue), reason),                      \
            CheckResult(__FILE__, __LINE__, #actual, (long long)(actual),                  \
                        (long long)(browserValue)))                                        \
         : CheckResult(__FILE__, __LINE__, #actual, (long long)(actual),                   \
                       (long long)(windowsValue)))
