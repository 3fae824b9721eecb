// The thread's message queue as a window procedure sees it, the same on
// every backend: the entries, the quit flag behind them, and the queue
// operations of win32.h. A backend brings in its platform's input as
// messages and supplies the three routines declared first; windows are
// looked up in the shared table (window_registry.h). It needs nothing but
// win32.h.
#pragma once

#include "win32.h"

// --- What each backend supplies (its message_queue.cpp) ---
// The time stamp a message gets when it is queued, in milliseconds.
DWORD CurrentMessageTime();
// Turns the platform's pending input into messages, while the queue has
// room for them (QueueRoom).
void PumpPlatformInput();
// Waits until input may have arrived; false when none ever can.
bool WaitForPlatformInput();

// --- The queue (message_rules.cpp) ---
constexpr int kMessageQueueCapacity = 1024;

// How many more entries the queue holds.
int QueueRoom();
// Queues a message made from platform input; false when the queue is full.
bool PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_MOUSEMOVE to that client position; a move still pending for the window
// at the tail of the queue is updated instead, as on Windows.
void PostMouseMoveMessage(HWND window, int x, int y);
// Drops every entry and a pending quit.
void EmptyMessageQueue();
