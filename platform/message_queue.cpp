// The thread's message queue. Platform events are pumped in from SDL
// whenever the program looks at the queue, turned into the messages a window
// procedure expects, and handed out in the order they happened.
#include "platform.h"

#include <csignal>

namespace {

constexpr int kQueueCapacity = 1024;
// A text event can carry up to 32 bytes of UTF-8, each at most one message.
constexpr int kMaxMessagesPerEvent = SDL_TEXTINPUTEVENT_TEXT_SIZE;

MSG queue[kQueueCapacity];
int queueHead = 0;
int queueCount = 0;
volatile std::sig_atomic_t closeRequested = 0;

MSG& QueueAt(int index)
{
    return queue[(queueHead + index) % kQueueCapacity];
}

bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax)
{
    // The quit message is taken whatever the filters, as on Windows.
    if (message.message == WM_QUIT) {
        return true;
    }
    bool windowMatches = !window || message.hwnd == window;
    bool rangeMatches = (filterMin == 0 && filterMax == 0) ||
                        (message.message >= filterMin && message.message <= filterMax);
    return windowMatches && rangeMatches;
}

int FindPending(HWND window, UINT filterMin, UINT filterMax)
{
    for (int index = 0; index < queueCount; ++index) {
        if (Matches(QueueAt(index), window, filterMin, filterMax)) {
            return index;
        }
    }
    return -1;
}

void RemoveAt(int index)
{
    for (int i = index; i > 0; --i) {
        QueueAt(i) = QueueAt(i - 1);
    }
    queueHead = (queueHead + 1) % kQueueCapacity;
    --queueCount;
}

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

void PostMouseMove(HWND window, int x, int y)
{
    LPARAM position = static_cast<LPARAM>((static_cast<DWORD>(y & 0xFFFF) << 16) |
                                          static_cast<DWORD>(x & 0xFFFF));
    // As on Windows, a pending move that has not been taken yet is updated
    // rather than followed by another.
    if (queueCount > 0) {
        MSG& last = QueueAt(queueCount - 1);
        if (last.message == WM_MOUSEMOVE && last.hwnd == window) {
            last.lParam = position;
            return;
        }
    }
    PostToQueue(window, WM_MOUSEMOVE, 0, position);
}

void TranslateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN: {
        int code = CharacterForKey(event.key.keysym.sym, event.key.keysym.mod);
        if (code >= 0) {
            PostToQueue(WindowOfSdlWindow(event.key.windowID), WM_CHAR,
                        static_cast<WPARAM>(code), 1);
        }
        break;
    }
    case SDL_TEXTINPUT:
        PostTextAsCharacters(WindowOfSdlWindow(event.text.windowID), event.text.text);
        break;
    case SDL_MOUSEMOTION:
        PostMouseMove(WindowOfSdlWindow(event.motion.windowID), event.motion.x, event.motion.y);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            PostToQueue(WindowOfSdlWindow(event.window.windowID), WM_CLOSE, 0, 0);
        }
        break;
    case SDL_QUIT:
        if (WindowRecord* first = FirstLiveWindow()) {
            PostToQueue(HandleOfWindow(first), WM_CLOSE, 0, 0);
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
    if (closeRequested && first) {
        closeRequested = 0;
        PostToQueue(HandleOfWindow(first), WM_CLOSE, 0, 0);
    }
}

// Takes events from SDL only while the queue has room for what they may
// become, so input beyond that waits in SDL's queue instead of being lost.
void PumpPlatformEvents()
{
    if (!PlatformRunning()) {
        return;
    }
    DeliverSignalCloseRequest();
    SDL_PumpEvents();
    SDL_Event event;
    while (kQueueCapacity - 1 - queueCount >= kMaxMessagesPerEvent &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        TranslateEvent(event);
    }
}

} // namespace

bool PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The last slot is kept for the quit message, so a flood of input can
    // never stop a program from ending.
    int limit = message == WM_QUIT ? kQueueCapacity : kQueueCapacity - 1;
    if (queueCount >= limit) {
        return false;
    }
    MSG& slot = QueueAt(queueCount);
    slot = MSG{};
    slot.hwnd = window;
    slot.message = message;
    slot.wParam = wParam;
    slot.lParam = lParam;
    slot.time = static_cast<DWORD>(SDL_GetTicks());
    ++queueCount;
    return true;
}

void EmptyQueue()
{
    queueHead = 0;
    queueCount = 0;
    closeRequested = 0;
}

void RequestCloseFromSignal()
{
    closeRequested = 1;
}

bool CloseRequestedFromSignal()
{
    return closeRequested != 0;
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!message || (window && !FindWindow(window))) {
        return FALSE;
    }
    PumpPlatformEvents();
    int index = FindPending(window, filterMin, filterMax);
    if (index < 0) {
        return FALSE;
    }
    *message = QueueAt(index);
    if (remove & PM_REMOVE) {
        RemoveAt(index);
    }
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!message || (window && !FindWindow(window))) {
        return -1;
    }
    for (;;) {
        PumpPlatformEvents();
        int index = FindPending(window, filterMin, filterMax);
        if (index >= 0) {
            *message = QueueAt(index);
            RemoveAt(index);
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        if (!PlatformRunning()) {
            // Nothing can ever arrive: waiting would never end.
            return -1;
        }
        // Wakes for platform events; the timeout bounds how late a signal's
        // close request is seen.
        SDL_WaitEventTimeout(nullptr, 50);
    }
}

BOOL WINAPI TranslateMessage(const MSG*)
{
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    WindowRecord* record = message ? FindWindow(message->hwnd) : nullptr;
    if (!record) {
        return 0;
    }
    return record->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = FindWindow(window);
    if (!record) {
        return 0;
    }
    return record->procedure(window, message, wParam, lParam);
}

LRESULT WINAPI DefWindowProcA(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

void WINAPI PostQuitMessage(int exitCode)
{
    PostToQueue(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}
