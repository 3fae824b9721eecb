// The subset's error flag, its strings, its capabilities, its viewport and
// its reset.
#include "gl11_state.h"

static GLenum pendingError = GL_NO_ERROR;
static int viewport[4] = {0, 0, 800, 600};

void RecordGl11Error(GLenum error)
{
    // OpenGL keeps the first error until it is read; later ones are lost.
    if (pendingError == GL_NO_ERROR) {
        pendingError = error;
    }
}

GLenum glGetError()
{
    GLenum error = pendingError;
    pendingError = GL_NO_ERROR;
    return error;
}

const GLubyte* glGetString(GLenum name)
{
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
    Gl11Call call = MakeGl11Call(kOpEnable, cap);
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    if (!EnableLightingCapability(cap)) {
        RecordGl11Error(GL_INVALID_ENUM);
    }
}

void ResetGl11State(int width, int height)
{
    pendingError = GL_NO_ERROR;
    viewport[0] = 0;
    viewport[1] = 0;
    viewport[2] = width;
    viewport[3] = height;
    ResetGl11Matrices();
    ResetGl11Lighting();
    ResetGl11Vertices();
}

void Gl11WindowCoords(const double clip[4], double window[3])
{
    double x = clip[0] / clip[3];
    double y = clip[1] / clip[3];
    double z = clip[2] / clip[3];
    window[0] = viewport[0] + (x + 1.0) * 0.5 * viewport[2];
    window[1] = viewport[1] + (y + 1.0) * 0.5 * viewport[3];
    window[2] = (z + 1.0) * 0.5;
}
