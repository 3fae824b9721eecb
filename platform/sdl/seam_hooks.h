// The two places where the tests reach into the layer: a step made to fail,
// and a message box recorded instead of shown. The programs' library links
// seam_hooks_off.cpp, whose hooks never fire; the tests link the layer's
// objects with hooks of their own instead. Nothing else of the tests is
// visible to the layer.
#pragma once

#include "win32.h"

// The steps of window creation and of the OpenGL context set-up a test can
// make fail.
enum class PlatformFault {
    None,
    CreateWindow,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
};

// Whether the step is to fail as if the system had refused it.
bool FaultInjected(PlatformFault step);
// True when the box was recorded for a test and must not be shown.
bool CaptureMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
