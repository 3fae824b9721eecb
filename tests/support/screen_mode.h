// A screen mode of a given size as ChangeDisplaySettingsA takes it: the
// size alone, the other fields left for the system to keep. Plain Win32,
// for the tests built against our layer and the conformance suite's
// Windows and browser builds alike.
#pragma once

#include "win32.h" // <windows.h> in the Windows builds, our layer's declarations otherwise

inline DEVMODEA ScreenModeOfSize(DWORD width, DWORD height)
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    return mode;
}
