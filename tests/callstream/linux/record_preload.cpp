// A preload that records a program's OpenGL and GLU calls frame by frame
// (call_record.h), with no change to the program: it stands in for each
// entry point the programs use, records the call and passes it on. A frame
// ends at SDL_GL_SwapWindow, after which it types the record's characters
// and, after the last frame, Escape.
//
// Only the program's own calls are recorded: what GLU calls in OpenGL on
// its way is not, so the record does not depend on the system's GLU.
//
//   DEMOS_CALLS_ONE_PIXEL=1   optional: OpenGL draws into one pixel only (a
//       1 x 1 scissor, set before the program's first call), where drawing
//       is emulated and a frame of large triangles would take minutes. The
//       program never reads back what it drew, so its calls are the same.
#include "call_record.h"
#include "sdl_input.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef int GLint;
typedef float GLfloat;
typedef double GLdouble;

int insideGlu = 0;
bool onePixel = false;

template <typename Function>
Function Next(const char* name)
{
    auto function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (!function) {
        std::fprintf(stderr, "call record: %s is not in the process\n", name);
        std::abort();
    }
    return function;
}

void ScissorToOnePixel()
{
    typedef void (*Enable)(GLenum);
    typedef void (*Scissor)(GLint, GLint, int, int);
    constexpr GLenum kGlScissorTest = 0x0C11;
    Next<Enable>("glEnable")(kGlScissorTest);
    Next<Scissor>("glScissor")(0, 0, 1, 1);
    onePixel = false;
}

bool Recorded()
{
    if (insideGlu > 0 || !RecordingCalls()) {
        return false;
    }
    if (onePixel) {
        ScissorToOnePixel();
    }
    return true;
}

__attribute__((constructor)) void Start()
{
    if (!dlsym(RTLD_DEFAULT, "SDL_GL_SwapWindow")) {
        return; // not the program (a launcher on the way to it)
    }
    const char* scissor = std::getenv("DEMOS_CALLS_ONE_PIXEL");
    onePixel = scissor && std::strcmp(scissor, "1") == 0;
    if (!StartCallRecord()) {
        std::exit(2);
    }
    // The program's own children (a message box helper) inherit the
    // environment: only the program records.
    unsetenv("DEMOS_CALLS_OUT");
}

} // namespace

extern "C" {

void glMatrixMode(GLenum mode)
{
    static auto real = Next<void (*)(GLenum)>("glMatrixMode");
    if (Recorded()) {
        RecordMatrixMode(mode);
    }
    real(mode);
}

void glLoadIdentity()
{
    static auto real = Next<void (*)()>("glLoadIdentity");
    if (Recorded()) {
        RecordLoadIdentity();
    }
    real();
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar)
{
    static auto real =
        Next<void (*)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble)>("glOrtho");
    if (Recorded()) {
        RecordOrtho(left, right, bottom, top, zNear, zFar);
    }
    real(left, right, bottom, top, zNear, zFar);
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    static auto real = Next<void (*)(GLdouble, GLdouble, GLdouble, GLdouble)>("glRotated");
    if (Recorded()) {
        RecordRotated(angle, x, y, z);
    }
    real(angle, x, y, z);
}

void glClear(GLbitfield mask)
{
    static auto real = Next<void (*)(GLbitfield)>("glClear");
    if (Recorded()) {
        RecordClear(mask);
    }
    real(mask);
}

void glEnable(GLenum cap)
{
    static auto real = Next<void (*)(GLenum)>("glEnable");
    if (Recorded()) {
        RecordEnable(cap);
    }
    real(cap);
}

void glLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    static auto real = Next<void (*)(GLenum, GLenum, const GLfloat*)>("glLightfv");
    if (Recorded()) {
        RecordLightfv(light, pname, params);
    }
    real(light, pname, params);
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
{
    static auto real = Next<void (*)(GLenum, GLenum, const GLfloat*)>("glMaterialfv");
    if (Recorded()) {
        RecordMaterialfv(face, pname, params);
    }
    real(face, pname, params);
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param)
{
    static auto real = Next<void (*)(GLenum, GLenum, GLfloat)>("glMaterialf");
    if (Recorded()) {
        RecordMaterialf(face, pname, param);
    }
    real(face, pname, param);
}

void glLightModeli(GLenum pname, GLint param)
{
    static auto real = Next<void (*)(GLenum, GLint)>("glLightModeli");
    if (Recorded()) {
        RecordLightModeli(pname, param);
    }
    real(pname, param);
}

void glLightModelfv(GLenum pname, const GLfloat* params)
{
    static auto real = Next<void (*)(GLenum, const GLfloat*)>("glLightModelfv");
    if (Recorded()) {
        RecordLightModelfv(pname, params);
    }
    real(pname, params);
}

void glPointSize(GLfloat size)
{
    static auto real = Next<void (*)(GLfloat)>("glPointSize");
    if (Recorded()) {
        RecordPointSize(size);
    }
    real(size);
}

void glBegin(GLenum mode)
{
    static auto real = Next<void (*)(GLenum)>("glBegin");
    if (Recorded()) {
        RecordBegin(mode);
    }
    real(mode);
}

void glEnd()
{
    static auto real = Next<void (*)()>("glEnd");
    if (Recorded()) {
        RecordEnd();
    }
    real();
}

void glColor3d(GLdouble red, GLdouble green, GLdouble blue)
{
    static auto real = Next<void (*)(GLdouble, GLdouble, GLdouble)>("glColor3d");
    if (Recorded()) {
        red = RedToRecord(red);
        RecordColor3d(red, green, blue);
    }
    real(red, green, blue);
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    static auto real = Next<void (*)(GLdouble, GLdouble, GLdouble)>("glVertex3d");
    if (Recorded()) {
        RecordVertex3d(x, y, z);
    }
    real(x, y, z);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    static auto real = Next<void (*)(GLdouble, GLdouble, GLdouble, GLdouble)>("gluPerspective");
    if (Recorded()) {
        RecordPerspective(fovy, aspect, zNear, zFar);
    }
    ++insideGlu;
    real(fovy, aspect, zNear, zFar);
    --insideGlu;
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    static auto real = Next<void (*)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
                                     GLdouble, GLdouble, GLdouble)>("gluLookAt");
    if (Recorded()) {
        RecordLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    }
    ++insideGlu;
    real(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    --insideGlu;
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static auto real = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    if (!RecordingCalls()) {
        return;
    }
    FrameEnd end = EndRecordedFrame();
    TypeText(window, end.characters);
    if (end.last) {
        PressEscape(window);
    }
}

} // extern "C"
