// The programs' side of the seam hooks: no step ever fails on purpose and
// every box is shown.
#include "seam_hooks.h"

bool FaultInjected(PlatformFault)
{
    return false;
}

bool CaptureMessageBox(HWND, LPCSTR, LPCSTR, UINT)
{
    return false;
}
