// Real key presses on the test display (XTest, as a keyboard would send
// them) arrive as the WM_CHAR codes an ANSI window procedure gets under the
// Windows-1251 code page.
#include "layer_fixture.h"
#include "x_display.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

class KeyboardTest : public LayerTest {
protected:
    HWND window = nullptr;

    void SetUp() override
    {
        LayerTest::SetUp();
        window = MakeWindow();
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        SetFocus(window);
        ASSERT_NE(WaitForWindowNamed("layer test", 5000), 0u);
        Settle();
        Collect(0, 200); // whatever focus changes produced
    }

    // Gives the server and SDL time to deliver what was typed.
    static void Settle() { SleepMs(50); }

    // Gathers character codes until count have arrived or timeoutMs passed.
    std::vector<int> Collect(std::size_t count, int timeoutMs)
    {
        std::vector<int> codes;
        WaitUntil(
            [&] {
                MSG message;
                while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
                    GetMessageA(&message, nullptr, 0, 0);
                    if (message.message == WM_CHAR) {
                        codes.push_back(static_cast<int>(message.wParam));
                    }
                }
                return count > 0 && codes.size() >= count;
            },
            timeoutMs);
        return codes;
    }
};

struct KeyCase {
    const char* name;
    unsigned long keysym;
    bool shift;
    bool control;
    int expected;
};

const KeyCase kKeyCases[] = {
    {"lower-case letter", XK_q, false, false, 'q'},
    {"shifted letter", XK_a, true, false, 'A'},
    {"digit", XK_7, false, false, '7'},
    {"shifted digit", XK_1, true, false, '!'},
    {"punctuation", XK_comma, false, false, ','},
    {"space", XK_space, false, false, ' '},
    {"Escape", XK_Escape, false, false, 27},
    {"Enter", XK_Return, false, false, 13},
    {"Backspace", XK_BackSpace, false, false, 8},
    {"Tab", XK_Tab, false, false, 9},
    {"Ctrl+A", XK_a, false, true, 1},
    {"Ctrl+Z", XK_z, false, true, 26},
};

} // namespace

TEST_F(KeyboardTest, KeysArriveAsTheirWindowsCharacters)
{
    for (const KeyCase& key : kKeyCases) {
        SCOPED_TRACE(key.name);
        TypeKey(key.keysym, key.shift, key.control);
        EXPECT_EQ(Collect(1, 2000), std::vector<int>{key.expected});
    }
}

TEST_F(KeyboardTest, CapsLockGivesCapitalsUntilReleasedAgain)
{
    TypeKey(XK_Caps_Lock);
    TypeKey(XK_b);
    TypeKey(XK_b, true);
    TypeKey(XK_Caps_Lock);
    TypeKey(XK_b);
    EXPECT_EQ(Collect(3, 2000), (std::vector<int>{'B', 'b', 'b'}));
}

TEST_F(KeyboardTest, OtherLayoutsArriveInTheCyrillicCodePage)
{
    struct Case {
        unsigned long keysym;
        int expected;
    };
    // ф, Ё, the euro sign (0x88 in this code page), and a Greek letter it lacks.
    const Case cases[] = {{XK_Cyrillic_ef, 0xF4}, {XK_Cyrillic_IO, 0xA8},
                          {XK_EuroSign, 0x88},    {XK_Greek_alpha, '?'}};
    // The keycode is spare again after each case, however it ends.
    struct SpareKeycode {
        int code;
        ~SpareKeycode()
        {
            if (code != 0) {
                ClearKeycode(code);
            }
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SpareKeycode spare{MapSpareKeycode(c.keysym)};
        ASSERT_NE(spare.code, 0) << "no spare keycode on the test display";
        Settle();
        TypeKey(c.keysym);
        EXPECT_EQ(Collect(1, 2000), std::vector<int>{c.expected});
    }
}

TEST_F(KeyboardTest, HoldingAKeyRepeatsItsCharacter)
{
    Display* display = TestDisplay();
    unsigned int delay = 0, interval = 0;
    ASSERT_TRUE(XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval));
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 150, 40);
    XSync(display, False);
    PressKey(XK_x);
    SleepMs(600);
    ReleaseKey(XK_x);
    std::vector<int> codes = Collect(0, 300);
    // The display's own repeat rate back, for whatever runs next.
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delay, interval);
    XSync(display, False);
    EXPECT_GE(codes.size(), 3u);
    for (int code : codes) {
        EXPECT_EQ(code, 'x');
    }
}

TEST_F(KeyboardTest, PointerMotionArrivesAsMouseMoves)
{
    Display* display = TestDisplay();
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 10, 10);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 30, 20);
    XSync(display, False);
    bool moved = WaitUntil(
        [&] {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
                GetMessageA(&message, nullptr, 0, 0);
                if (message.message == WM_MOUSEMOVE && (message.lParam & 0xFFFF) == 30 &&
                    ((message.lParam >> 16) & 0xFFFF) == 20) {
                    return true;
                }
            }
            return false;
        },
        2000);
    EXPECT_TRUE(moved);
}
