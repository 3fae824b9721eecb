// Where no box can be shown (no display to show it on), MessageBoxA still
// returns as dismissed and leaves caption and text, in UTF-8, on stderr.
#include "win32.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(MessageBoxDeathTest, WithoutADisplayTheTextGoesToStandardError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("DISPLAY", ":249", 1);
            int answer = MessageBoxA(nullptr, "\xCA\xEB\xE8\xEA\xE0\xE9 Q-A", "Notice",
                                     MB_OK | MB_ICONINFORMATION);
            std::exit(answer == IDOK ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Notice: Кликай Q-A");
}
