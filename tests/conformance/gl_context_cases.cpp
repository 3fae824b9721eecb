// Pixel formats, OpenGL contexts and the buffer swap, in the order the
// programs use them, with the second calls, null and stale handles a careful
// caller meets.
#include "conformance.h"
#include "test_windows.h"

#include <GL/gl.h>

namespace {

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

bool ContextIsCurrent()
{
    return glGetString(GL_VERSION) != nullptr;
}

} // namespace

CONFORMANCE_CASE(PixelFormatIsSetOnce)
{
    HWND window = MakeTestWindow("ConformanceGl", PlainProcedure);
    HDC deviceContext = GetDC(window);
    int format = ChoosePixelFormat(deviceContext, &kProgramPixelFormat);
    EXPECT_TRUE(format > 0);
    EXPECT_RESULT(ChoosePixelFormat(nullptr, &kProgramPixelFormat), 0);
    struct {
        int format;
        BOOL expected;
    } const kCases[] = {
        {0, FALSE},          // no such index
        {100000, FALSE},     // beyond every format
        {format, TRUE},
        {format, TRUE},      // the same format again
        {format + 1, FALSE}, // another format once one is set
    };
    for (const auto& setting : kCases) {
        EXPECT_RESULT(SetPixelFormat(deviceContext, setting.format, &kProgramPixelFormat),
                      setting.expected);
    }
    DestroyTestWindow(window);
}

CONFORMANCE_CASE(ContextIsMadeCurrentAndReleased)
{
    HWND window = MakeTestWindow("ConformanceGl", PlainProcedure);
    HDC deviceContext = SetProgramPixelFormat(window);
    EXPECT_TRUE(deviceContext != nullptr);
    HGLRC context = wglCreateContext(deviceContext);
    EXPECT_TRUE(context != nullptr);
    EXPECT_TRUE(!ContextIsCurrent());
    EXPECT_RESULT(wglMakeCurrent(deviceContext, context), TRUE);
    EXPECT_TRUE(ContextIsCurrent());
    EXPECT_RESULT(wglMakeCurrent(deviceContext, context), TRUE);
    EXPECT_RESULT(wglMakeCurrent(deviceContext, nullptr), TRUE);
    EXPECT_TRUE(!ContextIsCurrent());
    // Releasing with a device context always succeeds; with none, only while
    // a context is current.
    EXPECT_RESULT(wglMakeCurrent(deviceContext, nullptr), TRUE);
    EXPECT_RESULT(wglMakeCurrent(nullptr, nullptr), FALSE);
    EXPECT_RESULT(wglMakeCurrent(deviceContext, context), TRUE);
    EXPECT_RESULT(wglMakeCurrent(nullptr, nullptr), TRUE);
    EXPECT_TRUE(!ContextIsCurrent());
    EXPECT_RESULT(wglDeleteContext(context), TRUE);
    DestroyTestWindow(window);
}

CONFORMANCE_CASE(NoContextWithoutPixelFormat)
{
    HWND window = MakeTestWindow("ConformanceGl", PlainProcedure);
    EXPECT_TRUE(wglCreateContext(GetDC(window)) == nullptr);
    EXPECT_TRUE(wglCreateContext(nullptr) == nullptr);
    DestroyTestWindow(window);
}

CONFORMANCE_CASE(DeletedContextIsGone)
{
    HWND window = MakeTestWindow("ConformanceGl", PlainProcedure);
    HDC deviceContext = SetProgramPixelFormat(window);
    HGLRC context = wglCreateContext(deviceContext);
    EXPECT_RESULT(wglMakeCurrent(deviceContext, context), TRUE);
    // Deleting the current context releases it first.
    EXPECT_RESULT(wglDeleteContext(context), TRUE);
    EXPECT_TRUE(!ContextIsCurrent());
    EXPECT_RESULT(wglDeleteContext(context), FALSE);
    EXPECT_RESULT(wglDeleteContext(nullptr), FALSE);
    EXPECT_RESULT(wglMakeCurrent(deviceContext, context), FALSE);
    DestroyTestWindow(window);
}

CONFORMANCE_CASE(SwapBuffersNeedsALiveDeviceContext)
{
    HWND window = MakeTestWindow("ConformanceGl", PlainProcedure);
    HDC deviceContext = SetProgramPixelFormat(window);
    HGLRC context = wglCreateContext(deviceContext);
    EXPECT_RESULT(wglMakeCurrent(deviceContext, context), TRUE);
    EXPECT_RESULT(SwapBuffers(deviceContext), TRUE);
    // The programs' teardown order; the own device context stays the
    // window's after it is released, so it still presents.
    EXPECT_RESULT(wglMakeCurrent(deviceContext, nullptr), TRUE);
    EXPECT_RESULT(wglDeleteContext(context), TRUE);
    EXPECT_RESULT(ReleaseDC(window, deviceContext), 1);
    EXPECT_RESULT(SwapBuffers(deviceContext), TRUE);
    EXPECT_RESULT(SwapBuffers(nullptr), FALSE);
    DestroyTestWindow(window);
    EXPECT_RESULT(SwapBuffers(deviceContext), FALSE);
}
