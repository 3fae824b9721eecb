// The frame a program has drawn, read back by a preload just before the
// program swaps it to the screen.
#pragma once

#include <vector>

// Reads the back buffer within the current viewport ({x, y, width, height},
// filled in) as RGB bytes, rows bottom up as OpenGL gives them. False, with
// the reason, when the program has no OpenGL read-back calls or the viewport
// is empty.
bool ReadBackBuffer(int viewport[4], std::vector<unsigned char>* rgb, const char** reason);
