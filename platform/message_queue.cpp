// The thread's message queue. Platform events are pumped in from SDL
// whenever the program looks at the queue, turned into the messages a window
// procedure expects, and handed out in the order they happened.
//
// The quit message is a flag, as on Windows, not an entry: it is made when
// nothing is left that was pending when it was posted, nor any message the
// program posted itself. Input arriving after it waits behind it, so a flood
// of input can never hold a program's end back.
#include "platform.h"

#include <atomic>

namespace {

constexpr int kQueueCapacity = 1024;
// A text event can carry up to 32 bytes of UTF-8, each at most one message.
constexpr int kMaxMessagesPerEvent = SDL_TEXTINPUTEVENT_TEXT_SIZE;

struct QueuedMessage {
    MSG message;
    bool postedByProgram; // through PostMessageA, not platform input
};

QueuedMessage queue[kQueueCapacity];
int queueHead = 0;
int queueCount = 0;
// Set from a signal handler, which may run on any thread.
std::atomic<bool> closeRequested{false};

bool quitPending = false;
WPARAM quitCode = 0;
// How many entries at the head of the queue were pending when the quit was
// posted; they go before it.
int quitMark = 0;

// FindPending's answer when the quit message is next.
constexpr int kQuitNext = -2;

QueuedMessage& QueueAt(int index)
{
    return queue[(queueHead + index) % kQueueCapacity];
}

bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax)
{
    bool windowMatches = !window || message.hwnd == window;
    bool rangeMatches = (filterMin == 0 && filterMax == 0) ||
                        (message.message >= filterMin && message.message <= filterMax);
    return windowMatches && rangeMatches;
}

bool GoesBeforeQuit(int index)
{
    return index < quitMark || QueueAt(index).postedByProgram;
}

// The index of the next message to hand out, kQuitNext, or -1. The quit
// message is taken whatever the filters, as on Windows.
int FindPending(HWND window, UINT filterMin, UINT filterMax)
{
    for (int index = 0; index < queueCount; ++index) {
        if ((!quitPending || GoesBeforeQuit(index)) &&
            Matches(QueueAt(index).message, window, filterMin, filterMax)) {
            return index;
        }
    }
    return quitPending ? kQuitNext : -1;
}

void RemoveAt(int index)
{
    for (int i = index; i > 0; --i) {
        QueueAt(i) = QueueAt(i - 1);
    }
    queueHead = (queueHead + 1) % kQueueCapacity;
    --queueCount;
    if (index < quitMark) {
        --quitMark;
    }
}

// Copies out what FindPending found and, when asked, takes it off.
void TakePending(int index, LPMSG message, bool remove)
{
    if (index == kQuitNext) {
        *message = MSG{};
        message->message = WM_QUIT;
        message->wParam = quitCode;
        message->time = static_cast<DWORD>(SDL_GetTicks());
        quitPending = quitPending && !remove;
        quitMark = quitPending ? quitMark : 0;
        return;
    }
    *message = QueueAt(index).message;
    if (remove) {
        RemoveAt(index);
    }
}

bool Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool postedByProgram)
{
    if (queueCount >= kQueueCapacity) {
        return false;
    }
    QueuedMessage& slot = QueueAt(queueCount);
    slot = QueuedMessage{};
    slot.message.hwnd = window;
    slot.message.message = message;
    slot.message.wParam = wParam;
    slot.message.lParam = lParam;
    slot.message.time = static_cast<DWORD>(SDL_GetTicks());
    slot.postedByProgram = postedByProgram;
    ++queueCount;
    return true;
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
        MSG& last = QueueAt(queueCount - 1).message;
        if (last.message == WM_MOUSEMOVE && last.hwnd == window && queueCount > quitMark) {
            last.lParam = position;
            return;
        }
    }
    PostToQueue(window, WM_MOUSEMOVE, 0, position);
}

// One WM_CHAR for each character of the text.
void PostText(HWND window, const char* utf8)
{
    const char* cursor = utf8;
    while (*cursor) {
        PostToQueue(window, WM_CHAR, static_cast<WPARAM>(NextCharacterOfText(&cursor)), 1);
    }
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
        PostText(WindowOfSdlWindow(event.text.windowID), event.text.text);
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
    if (first && closeRequested.exchange(false)) {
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
    while (kQueueCapacity - queueCount >= kMaxMessagesPerEvent &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        TranslateEvent(event);
    }
}

} // namespace

bool PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Enqueue(window, message, wParam, lParam, false);
}

void EmptyQueue()
{
    queueHead = 0;
    queueCount = 0;
    closeRequested = false;
    quitPending = false;
    quitMark = 0;
}

void RequestCloseFromSignal()
{
    closeRequested = true;
}

bool CloseRequestedFromSignal()
{
    return closeRequested;
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!message || (window && !FindWindow(window))) {
        return FALSE;
    }
    PumpPlatformEvents();
    int index = FindPending(window, filterMin, filterMax);
    if (index == -1) {
        return FALSE;
    }
    TakePending(index, message, (remove & PM_REMOVE) != 0);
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
        if (index != -1) {
            TakePending(index, message, true);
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

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !FindWindow(window)) {
        return FALSE;
    }
    return Enqueue(window, message, wParam, lParam, true) ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    if (!quitPending) {
        quitPending = true;
        quitMark = queueCount;
    }
    quitCode = static_cast<WPARAM>(exitCode);
}
