// The thread's message queue. The page queues its input events (keys,
// pointer moves, a close request); they are taken in, turned into the
// messages a window procedure expects, whenever the program looks at the
// queue, and handed out in the order they happened.
//
// The quit message is a flag, as on Windows, not an entry: it comes when
// nothing is left that was pending when it was posted, nor any message the
// program posted itself. Input arriving after it waits behind it.
#include "codepage.h"
#include "web_layer.h"

#include <chrono>

namespace {

constexpr int kQueueCapacity = 1024;

enum InputKind { kNoInput = 0, kCharacterInput = 1, kControlKeyInput = 2, kPointerInput = 3,
                 kCloseInput = 4 };

struct QueuedMessage {
    MSG message;
    bool postedByProgram; // through PostMessageA, not page input
};

QueuedMessage queue[kQueueCapacity];
int queueHead = 0;
int queueCount = 0;

bool quitPending = false;
WPARAM quitCode = 0;
// How many entries at the head of the queue were pending when the quit was
// posted; they go before it.
int quitMark = 0;

// FindPending's answer when the quit message is next.
constexpr int kQuitNext = -2;

DWORD MessageTime()
{
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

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

void TakePending(int index, LPMSG message, bool remove)
{
    if (index == kQuitNext) {
        *message = MSG{};
        message->message = WM_QUIT;
        message->wParam = quitCode;
        message->time = MessageTime();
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
    slot.message.time = MessageTime();
    slot.postedByProgram = postedByProgram;
    ++queueCount;
    return true;
}

// The character an ANSI window procedure gets for a typed character: Ctrl
// with a letter is its control code, everything else its Windows-1251 byte,
// '?' where the code page has none.
int CharacterFor(std::uint32_t codePoint, bool control)
{
    if (control && codePoint >= 'a' && codePoint <= 'z') {
        return static_cast<int>(codePoint - 'a') + 1;
    }
    if (control && codePoint >= 'A' && codePoint <= 'Z') {
        return static_cast<int>(codePoint - 'A') + 1;
    }
    int code = Cp1251FromCodePoint(codePoint);
    return code < 0 ? '?' : code;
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
    PostInputMessage(window, WM_MOUSEMOVE, 0, position);
}

void TranslateInput(int kind, int a, int b)
{
    // Input before the window exists, or after it is gone, has nobody to go to.
    HWND window = LiveWebWindow();
    if (!window) {
        return;
    }
    switch (kind) {
    case kCharacterInput:
        PostInputMessage(window, WM_CHAR,
                         static_cast<WPARAM>(CharacterFor(static_cast<std::uint32_t>(a), b != 0)),
                         1);
        break;
    case kControlKeyInput:
        PostInputMessage(window, WM_CHAR, static_cast<WPARAM>(a), 1);
        break;
    case kPointerInput:
        PostMouseMove(window, a, b);
        break;
    case kCloseInput:
        PostInputMessage(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// Takes the page's events only while the queue has room, so input beyond
// that waits on the page instead of being lost.
void PumpPageEvents()
{
    int a = 0;
    int b = 0;
    while (queueCount < kQueueCapacity) {
        int kind = web_next_input(&a, &b);
        if (kind == kNoInput) {
            break;
        }
        TranslateInput(kind, a, b);
    }
}

} // namespace

bool PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Enqueue(window, message, wParam, lParam, false);
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!message || (window && !FindWebWindow(window))) {
        return FALSE;
    }
    PumpPageEvents();
    int index = FindPending(window, filterMin, filterMax);
    if (index == -1) {
        return FALSE;
    }
    TakePending(index, message, (remove & PM_REMOVE) != 0);
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!message || (window && !FindWebWindow(window))) {
        return -1;
    }
    for (;;) {
        PumpPageEvents();
        int index = FindPending(window, filterMin, filterMax);
        if (index != -1) {
            TakePending(index, message, true);
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        // The browser runs until the page has input for us.
        web_wait_for_input();
    }
}

BOOL WINAPI TranslateMessage(const MSG*)
{
    // Characters are queued already translated.
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    WebWindow* record = message ? FindWebWindow(message->hwnd) : nullptr;
    if (!record) {
        return 0;
    }
    return record->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WebWindow* record = FindWebWindow(window);
    if (!record) {
        return 0;
    }
    return record->procedure(window, message, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !FindWebWindow(window)) {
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
