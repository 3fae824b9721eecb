// The queue's rules. Messages are handed out in the order they were queued,
// filtered by window and range. The quit message is a flag, as on Windows,
// not an entry: it comes when nothing is left that was pending when it was
// posted, nor any message the program posted itself. Input arriving after it
// waits behind it, so a flood of input can never hold a program's end back.
#include "message_rules.h"
#include "window_registry.h"

namespace {

struct QueuedMessage {
    MSG message;
    bool postedByProgram; // through PostMessageA, not platform input
};

QueuedMessage queue[kMessageQueueCapacity];
int queueHead = 0;
int queueCount = 0;

bool quitPending = false;
WPARAM quitCode = 0;
// How many entries at the head of the queue were pending when the quit was
// posted; they go before it.
int quitMark = 0;

// FindPending's answer when the quit message is next.
constexpr int kQuitNext = -2;

QueuedMessage& QueueAt(int index)
{
    return queue[(queueHead + index) % kMessageQueueCapacity];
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
    queueHead = (queueHead + 1) % kMessageQueueCapacity;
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
        message->time = CurrentMessageTime();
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
    if (queueCount >= kMessageQueueCapacity) {
        return false;
    }
    QueuedMessage& slot = QueueAt(queueCount);
    slot = QueuedMessage{};
    slot.message.hwnd = window;
    slot.message.message = message;
    slot.message.wParam = wParam;
    slot.message.lParam = lParam;
    slot.message.time = CurrentMessageTime();
    slot.postedByProgram = postedByProgram;
    ++queueCount;
    return true;
}

} // namespace

int QueueRoom()
{
    return kMessageQueueCapacity - queueCount;
}

bool PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Enqueue(window, message, wParam, lParam, false);
}

void PostMouseMoveMessage(HWND window, int x, int y)
{
    LPARAM position = static_cast<LPARAM>((static_cast<DWORD>(y & 0xFFFF) << 16) |
                                          static_cast<DWORD>(x & 0xFFFF));
    if (queueCount > 0) {
        MSG& last = QueueAt(queueCount - 1).message;
        if (last.message == WM_MOUSEMOVE && last.hwnd == window && queueCount > quitMark) {
            last.lParam = position;
            return;
        }
    }
    PostInputMessage(window, WM_MOUSEMOVE, 0, position);
}

void EmptyMessageQueue()
{
    queueHead = 0;
    queueCount = 0;
    quitPending = false;
    quitMark = 0;
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!message || (window && !ProcedureOfLiveWindow(window))) {
        return FALSE;
    }
    PumpPlatformInput();
    int index = FindPending(window, filterMin, filterMax);
    if (index == -1) {
        return FALSE;
    }
    TakePending(index, message, (remove & PM_REMOVE) != 0);
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!message || (window && !ProcedureOfLiveWindow(window))) {
        return -1;
    }
    for (;;) {
        PumpPlatformInput();
        int index = FindPending(window, filterMin, filterMax);
        if (index != -1) {
            TakePending(index, message, true);
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        if (!WaitForPlatformInput()) {
            // Nothing can ever arrive: waiting would never end.
            return -1;
        }
    }
}

BOOL WINAPI TranslateMessage(const MSG*)
{
    // Characters are queued already translated.
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    WNDPROC procedure = message ? ProcedureOfLiveWindow(message->hwnd) : nullptr;
    if (!procedure) {
        return 0;
    }
    return procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = ProcedureOfLiveWindow(window);
    if (!procedure) {
        return 0;
    }
    return procedure(window, message, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !ProcedureOfLiveWindow(window)) {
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
