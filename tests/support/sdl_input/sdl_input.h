// Input typed into a program from a preload inside it, through SDL's own
// event queue: what is queued after a buffer swap reaches the program before
// it draws its next frame. SDL is found in the process (the program links
// it), so a preload needs no link to SDL of its own.
#pragma once

#include <SDL.h>

// Each character as text input to the window, in order.
void TypeText(SDL_Window* window, const char* characters);

// An Escape key press to the window.
void PressEscape(SDL_Window* window);
