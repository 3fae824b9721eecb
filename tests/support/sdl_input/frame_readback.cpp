// Reading the back buffer through the program's own OpenGL (see
// frame_readback.h).
#include "frame_readback.h"

#include "program_symbols.h"

#include <cstddef>

namespace {

// The few OpenGL names the read-back needs.
typedef unsigned int GLenum;
typedef int GLint;
typedef int GLsizei;
constexpr GLenum kGlBack = 0x0405;
constexpr GLenum kGlPackAlignment = 0x0D05;
constexpr GLenum kGlRgb = 0x1907;
constexpr GLenum kGlUnsignedByte = 0x1401;
constexpr GLenum kGlViewport = 0x0BA2;

} // namespace

// On each false return *reason is set; on success it is left alone. The viewport is overwritten
// once the calls are found, even if it then proves empty.
bool ReadBackBuffer(int viewport[4], std::vector<unsigned char>* rgb, const char** reason)
{
    auto getIntegerv = FindGlFunction<void (*)(GLenum, GLint*)>("glGetIntegerv");
    auto readBuffer = FindGlFunction<void (*)(GLenum)>("glReadBuffer");
    auto pixelStorei = FindGlFunction<void (*)(GLenum, GLint)>("glPixelStorei");
    auto readPixels =
        FindGlFunction<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
    if (!getIntegerv || !readBuffer || !pixelStorei || !readPixels) {
        *reason = "no OpenGL read-back calls";
        return false;
    }
    getIntegerv(kGlViewport, viewport);
    int width = viewport[2];
    int height = viewport[3];
    if (width <= 0 || height <= 0) {
        *reason = "empty viewport";
        return false;
    }
    // Three bytes a pixel, multiplied as std::size_t rather than int: 640 x 480 takes 921600
    // bytes.
    rgb->resize(static_cast<std::size_t>(width) * height * 3);
    readBuffer(kGlBack);
    // OpenGL's default pack alignment of 4 would pad rows: 5 pixels are 15 bytes but would take
    // 16, so the rows would no longer be tight and would run past the size reserved above.
    pixelStorei(kGlPackAlignment, 1);
    readPixels(viewport[0], viewport[1], width, height, kGlRgb, kGlUnsignedByte, rgb->data());
    return true;
}
