// The SDL side of the thread's message queue (the queue's rules are in
// message_rules.cpp). Platform events are pumped in from SDL whenever the
// program looks at the queue, and turned into the messages a window
// procedure expects; a close request from a signal handler comes in as
// WM_CLOSE at the next pump.
#include "platform.h"

#include <atomic>

namespace {

// A text event can carry up to 32 bytes of UTF-8, each at most one message.
constexpr int kMaxMessagesPerEvent = SDL_TEXTINPUTEVENT_TEXT_SIZE;

// Set from a signal handler, which may run on any thread.
std::atomic<bool> closeRequested{false};

HWND WindowOfSdlWindow(Uint32 windowId)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(windowId);
    for (int slot = 0; slot < kMaxWindows; ++slot) {
        WindowRecord* record = WindowAtSlot(slot);
        if (record && sdlWindow && record->sdlWindow == sdlWindow) {
            return HandleOfWindow(record);
        }
    }
    // Events that name no window of ours go to the program's window.
    WindowRecord* first = FirstLiveWindow();
    return first ? HandleOfWindow(first) : nullptr;
}

// One WM_CHAR for each character of the text.
void PostText(HWND window, const char* utf8)
{
    const char* cursor = utf8;
    while (*cursor) {
        PostInputMessage(window, WM_CHAR, static_cast<WPARAM>(NextCharacterOfText(&cursor)), 1);
    }
}

void TranslateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN: {
        int code = CharacterForKey(event.key.keysym.sym, event.key.keysym.mod);
        if (code >= 0) {
            PostInputMessage(WindowOfSdlWindow(event.key.windowID), WM_CHAR,
                             static_cast<WPARAM>(code), 1);
        }
        break;
    }
    case SDL_TEXTINPUT:
        PostText(WindowOfSdlWindow(event.text.windowID), event.text.text);
        break;
    case SDL_MOUSEMOTION:
        PostMouseMoveMessage(WindowOfSdlWindow(event.motion.windowID), event.motion.x,
                             event.motion.y);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            PostInputMessage(WindowOfSdlWindow(event.window.windowID), WM_CLOSE, 0, 0);
        }
        break;
    case SDL_QUIT:
        if (WindowRecord* first = FirstLiveWindow()) {
            PostInputMessage(HandleOfWindow(first), WM_CLOSE, 0, 0);
        }
        break;
    default:
        break;
    }
}

void DeliverSignalCloseRequest()
{
    WindowRecord* first = FirstLiveWindow();
    // Kept until there is a window to tell.
    if (first && closeRequested.exchange(false)) {
        PostInputMessage(HandleOfWindow(first), WM_CLOSE, 0, 0);
    }
}

} // namespace

DWORD CurrentMessageTime()
{
    return static_cast<DWORD>(SDL_GetTicks());
}

// Takes events from SDL only while the queue has room for what they may
// become, so input beyond that waits in SDL's queue instead of being lost.
void PumpPlatformInput()
{
    if (!PlatformRunning()) {
        return;
    }
    DeliverSignalCloseRequest();
    SDL_PumpEvents();
    SDL_Event event;
    while (QueueRoom() >= kMaxMessagesPerEvent &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        TranslateEvent(event);
    }
}

bool WaitForPlatformInput()
{
    if (!PlatformRunning()) {
        return false;
    }
    // Wakes for platform events; the timeout bounds how late a signal's
    // close request is seen.
    SDL_WaitEventTimeout(nullptr, 50);
    return true;
}

void EmptyQueue()
{
    EmptyMessageQueue();
    closeRequested = false;
}

void RequestCloseFromSignal()
{
    closeRequested = true;
}

bool CloseRequestedFromSignal()
{
    return closeRequested;
}
