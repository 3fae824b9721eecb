// The subset's strings, its capabilities and its reset: the top of the
// subset, over every other file.
#include "gl11_checks.h"
#include "gl11_state.h"

// Queries and enables first check that the call is allowed, then act or record an error; the reset
// delegates to each state group's own routine.
const GLubyte* glGetString(GLenum name)
{
    // Tested before the primitive check, so this null leaves no error behind.
    if (!Gl11HasOutput()) {
        return nullptr;
    }
    if (RejectInsidePrimitive()) {
        return nullptr;
    }
    const char* text = nullptr;
    switch (name) {
    case GL_VENDOR:
        text = "demos";
        break;
    case GL_RENDERER:
        text = "gl11: OpenGL 1.1 subset, transformed and lit on the CPU";
        break;
    case GL_VERSION:
        text = "1.1 gl11 subset";
        break;
    case GL_EXTENSIONS:
        text = "";
        break;
    default:
        RecordGl11Error(GL_INVALID_ENUM);
        return nullptr;
    }
    return reinterpret_cast<const GLubyte*>(text);
}

void glEnable(GLenum cap)
{
    // Noted ahead of the checks, so rejected calls are recorded too.
    Gl11Call call = MakeGl11Call(kOpEnable, cap);
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    // Tests and enables in one step; 0x4008, one past GL_LIGHT7, yields false and changes nothing.
    if (!EnableLightingCapability(cap)) {
        RecordGl11Error(GL_INVALID_ENUM);
    }
}

void ResetGl11State()
{
    ResetGl11Checks();
    ResetGl11Matrices();
    ResetGl11Lighting();
    ResetGl11Vertices();
}
