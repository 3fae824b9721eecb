// The page's side of the thread's message queue (the queue's rules are in
// message_rules.cpp). The page queues its input events (keys, pointer moves,
// a close request); they are taken in, turned into the messages a window
// procedure expects, whenever the program looks at the queue.
#include "codepage.h"
#include "message_rules.h"
#include "web_layer.h"

#include <chrono>

namespace {

enum InputKind { kNoInput = 0, kCharacterInput = 1, kControlKeyInput = 2, kPointerInput = 3,
                 kCloseInput = 4 };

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
        PostMouseMoveMessage(window, a, b);
        break;
    case kCloseInput:
        PostInputMessage(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

} // namespace

DWORD CurrentMessageTime()
{
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Takes the page's events only while the queue has room, so input beyond
// that waits on the page instead of being lost.
void PumpPlatformInput()
{
    int a = 0;
    int b = 0;
    while (QueueRoom() > 0) {
        int kind = web_next_input(&a, &b);
        if (kind == kNoInput) {
            break;
        }
        TranslateInput(kind, a, b);
    }
}

bool WaitForPlatformInput()
{
    // The browser runs until the page has input for us.
    web_wait_for_input();
    return true;
}
