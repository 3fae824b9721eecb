// The error flag, the primitive open between glBegin and glEnd, and the
// drawing end: what every call of the subset checks first or hands on last.
#include "gl11_checks.h"

#include <cstdio>

namespace {

struct Flags {
    GLenum error;          // kept until glGetError reads it
    GLenum openPrimitive;  // kNoPrimitive outside glBegin/glEnd
};

constexpr Flags kNewContextFlags = {GL_NO_ERROR, kNoPrimitive};

Flags flags = kNewContextFlags;

const Gl11Output* output = nullptr;
// Whether a clear or primitive dropped without a drawing end has said so
// since the last SetGl11Output.
bool droppedOnce = false;

void ReportDropped(const char* what)
{
    if (!droppedOnce) {
        droppedOnce = true;
        std::fprintf(stderr, "OpenGL %s with no rendering context: nothing is drawn\n", what);
    }
}

} // namespace

void ResetGl11Checks()
{
    flags = kNewContextFlags;
}

void RecordGl11Error(GLenum error)
{
    // OpenGL keeps the first error until it is read; later ones are lost.
    if (flags.error == GL_NO_ERROR) {
        flags.error = error;
    }
}

GLenum glGetError()
{
    GLenum error = flags.error;
    flags.error = GL_NO_ERROR;
    return error;
}

void SetOpenPrimitive(GLenum mode)
{
    flags.openPrimitive = mode;
}

GLenum OpenPrimitive()
{
    return flags.openPrimitive;
}

bool InsidePrimitive()
{
    return flags.openPrimitive != kNoPrimitive;
}

bool RejectInsidePrimitive()
{
    if (InsidePrimitive()) {
        RecordGl11Error(GL_INVALID_OPERATION);
        return true;
    }
    return false;
}

void SetGl11Output(const Gl11Output* newOutput)
{
    output = newOutput;
    droppedOnce = false;
}

bool Gl11HasOutput()
{
    return output != nullptr;
}

void ClearThroughOutput(bool colour, bool depth)
{
    if (!output) {
        ReportDropped("clear");
        return;
    }
    output->clear(colour, depth);
}

void DrawThroughOutput(const Gl11Primitive& primitive)
{
    if (!output) {
        ReportDropped("drawing");
        return;
    }
    output->draw(primitive);
}
