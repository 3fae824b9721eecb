// What the files of the browser backend share: the page's side
// (web_layer.js) and the window's state. Nothing outside this folder
// includes it: the shell sees only win32.h.
#pragma once

#include "win32.h"

// --- The page's side (web_layer.js) ---
// Plain calls into the page, and the four that wait for it (the program's
// stack is put aside while the browser runs, and resumes where it was).
extern "C" {
// The next input event the page queued, or 0 when none is left: kind 1 is a
// key's character (*a a Unicode code point, *b the keys held with it: 1 Ctrl,
// 2 Alt), kind 2 a key without text (*a: 13 Enter, 27 Escape, 8 Backspace,
// 9 Tab), kind 3 a pointer move (*a, *b in canvas pixels).
int web_next_input(int* a, int* b);
// Waits until the page has queued an input event (never, once the program
// is held).
void web_wait_for_input(void);
// Counts the frame, then waits for the browser's next animation frame; never
// returns after the frame the page was asked to hold at.
void web_present_frame(void);
// The page's modal box, UTF-8 texts and an icon word; returns when dismissed.
void web_show_message_box(const char* caption, const char* text, const char* icon);
// Full screen wished (1) or given up (0).
void web_request_full_screen(int wanted);
// What is known of the sound at that address relative to the page: 0 a WAV
// to play, 1 not found, 2 not a playable WAV. The first call for an address
// fetches it and waits for its first bytes only, its WAV header and first
// sample frame (nothing to wait for later).
int web_load_sound(const char* url);
// 1 when the sound at that address is playing, or is to play as soon as its
// decode ends.
int web_sound_playing(const char* url);
// Starts the sound from its beginning (once decoded, if it is not yet): 0
// started, 1 no sound output.
int web_start_sound(const char* url);
// The answer of the last media command, for the page's record.
void web_note_media_result(unsigned result);
// WinMain returned that code.
void web_program_ended(int exitCode);
}

// --- Handles, windows and their classes (../handle_values.cpp,
// ../window_registry.cpp) ---
#include "window_registry.h"

// --- The window (window.cpp) ---
// The page has one canvas, so there is one window at a time. Its own state,
// kept in the slot the window has in the shared table:
struct WebWindow {
    bool shown;
    bool hasPixelFormat;
};

// The live window a handle names, or null.
WebWindow* FindWebWindow(HWND window);
// The live window whose device context this is, or null.
WebWindow* WindowOfDeviceContext(HDC deviceContext);
// The live window's handle, or null when there is none.
HWND LiveWebWindow();
