// The modal box: it returns only when dismissed, with IDOK for its one
// button. conformance_box_test.cpp presses OK.
#include "conformance.h"

CONFORMANCE_DRIVEN_CASE(MessageBoxAnswersOkWhenDismissed)
{
    EXPECT_RESULT(MessageBoxA(nullptr, "Press OK.", "Conformance box", MB_OK | MB_ICONINFORMATION),
                  IDOK);
    EXPECT_RESULT(MessageBoxA(nullptr, "Press OK.", "Conformance box", MB_OK | MB_ICONERROR), IDOK);
}
