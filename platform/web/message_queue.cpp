// The page's side of the thread's message queue (the queue's rules are in
// message_rules.cpp). The page queues its input events (keys and pointer
// moves); they are taken in, turned into the messages a window procedure
// expects, whenever the program looks at the queue.
#include "message_rules.h"
#include "typed_text.h"
#include "web_layer.h"

#include <chrono>

namespace {

enum InputKind { kNoInput = 0, kCharacterInput = 1, kControlKeyInput = 2, kPointerInput = 3 };

// The keys held with a typed character, as the page sends them.
constexpr int kCtrlHeld = 1;
constexpr int kAltHeld = 2;

void TranslateInput(int kind, int a, int b)
{
    // Input before the window exists, or after it is gone, has nobody to go to.
    HWND window = LiveWebWindow();
    if (!window) {
        return;
    }
    switch (kind) {
    case kCharacterInput: {
        int code = CharacterOfTypedKey(static_cast<std::uint32_t>(a), (b & kCtrlHeld) != 0,
                                       (b & kAltHeld) != 0);
        if (code >= 0) {
            PostInputMessage(window, WM_CHAR, static_cast<WPARAM>(code), 1);
        }
        break;
    }
    case kControlKeyInput:
        PostInputMessage(window, WM_CHAR, static_cast<WPARAM>(a), 1);
        break;
    case kPointerInput:
        PostMouseMoveMessage(window, a, b);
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
