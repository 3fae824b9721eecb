// What the shell shares with the scenes: the screen size, the window's
// device and rendering contexts, and the entry routine and window procedure.
#pragma once

#include "win32.h"

#include <cstdint>

constexpr int kPointCount = 10000;

extern int screenWidth;
extern int screenHeight;

extern HDC deviceContext;
extern HGLRC renderContext;

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The fixed light and material set-up both scenes apply every frame.
void SetupLighting();

// The program's one pseudo-random sequence. The state is constant-initialised,
// so a scene may draw from it in a file-scope initialiser that runs before
// WinMain.
extern std::uint32_t randomState;
int DrawRandom();
double RandomCoord();
double RandomShade();
