// A failed SDL call on a path that returns failure leaves one line on
// stderr naming the operation, with SDL's own reason, so a user whose
// OpenGL set-up fails learns why. The calls fail for real: the requests are
// ones the display's OpenGL cannot meet.
#include "layer_fixture.h"

#include <SDL.h>

#include <string>

namespace {

const PIXELFORMATDESCRIPTOR kDescriptor = {
    sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0,
};

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The failing call's result (non-zero when it succeeded after all) and what
// it wrote to stderr, with SDL's error text right after it.
struct Outcome {
    bool failed;
    std::string stderrText;
    std::string sdlReason;
};

Outcome TooDeepPixelFormat(HDC deviceContext)
{
    PIXELFORMATDESCRIPTOR tooDeep = kDescriptor;
    tooDeep.cDepthBits = 64;
    testing::internal::CaptureStderr();
    int format = ChoosePixelFormat(deviceContext, &tooDeep);
    std::string text = testing::internal::GetCapturedStderr();
    return {format == 0, text, SDL_GetError()};
}

Outcome ImpossibleContextVersion(HDC deviceContext)
{
    EXPECT_EQ(SetPixelFormat(deviceContext, ChoosePixelFormat(deviceContext, &kDescriptor),
                             &kDescriptor),
              TRUE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 99);
    testing::internal::CaptureStderr();
    HGLRC context = wglCreateContext(deviceContext);
    std::string text = testing::internal::GetCapturedStderr();
    Outcome outcome = {context == nullptr, text, SDL_GetError()};
    wglDeleteContext(context);
    return outcome;
}

} // namespace

TEST_F(LayerTest, FailedSdlCallsReachStderrOnceWithSdlsReason)
{
    struct Case {
        const char* operation;
        Outcome (*provoke)(HDC);
    };
    const Case kCases[] = {
        {"SDL_CreateWindow for a pixel format", TooDeepPixelFormat},
        {"SDL_GL_CreateContext", ImpossibleContextVersion},
    };
    for (const Case& failing : kCases) {
        SCOPED_TRACE(failing.operation);
        SeamResetPlatform();
        HWND window = MakeWindow();
        ASSERT_NE(window, nullptr);
        Outcome outcome = failing.provoke(GetDC(window));
        ASSERT_TRUE(outcome.failed);
        ASSERT_FALSE(outcome.sdlReason.empty());
        EXPECT_EQ(CountOf(outcome.stderrText, "win32 layer: "), 1) << outcome.stderrText;
        EXPECT_EQ(CountOf(outcome.stderrText, std::string("win32 layer: ") + failing.operation +
                                                  " failed: " + outcome.sdlReason + "\n"),
                  1)
            << outcome.stderrText;
    }
}
