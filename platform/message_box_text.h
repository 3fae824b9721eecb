// A message box's caption and text as a backend shows them, the same on
// every backend: UTF-8 from the program's Windows-1251, a missing caption
// reading "Error" and a missing text empty, as on Windows. It needs nothing
// but win32.h.
#pragma once

#include "win32.h"

struct MessageBoxTexts {
    char caption[1024];
    char text[8192];
};

// Converts the box's caption and text, truncating each at a whole
// character to fit its buffer.
void ConvertMessageBoxTexts(LPCSTR text, LPCSTR caption, MessageBoxTexts* out);
