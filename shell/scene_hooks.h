// The three hooks through which the shell drives a scene. Each program
// defines all three exactly once.
#pragma once

// Draws one complete frame into the back buffer; the idle loop calls it
// once per pass, after every pending message has been handled.
void RenderFrame();

// Receives every character code, after the shell's own Escape check.
void OnChar(int code);

// Runs once, after the window class is registered and before the window
// is created; it may block (a modal notice).
void RunStartupStep();
