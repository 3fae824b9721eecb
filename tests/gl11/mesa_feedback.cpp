#include "mesa_feedback.h"

#include "gl_feedback.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

void CallMesa(const Gl11Call& c)
{
#include "replay_call.inc"
}

// Saves everything the calls can change, and sets OpenGL's initial values
// for what an earlier list may have left.
void SaveState()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    while (glGetError() != GL_NO_ERROR) {
    }
}

void RestoreState()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

int VertexCount(const std::vector<Gl11Call>& calls)
{
    int count = 0;
    for (const Gl11Call& call : calls) {
        count += call.op == kOpVertex3d ? 1 : 0;
    }
    return count;
}

// The entries of a GL_3D_COLOR feedback buffer, in the plain types of
// mesa_feedback.h.
std::vector<FeedbackPrimitive> Parse(const std::vector<GLfloat>& buffer, GLint used)
{
    std::vector<FeedbackPrimitive> seen;
    for (const FeedbackEntry& entry : ReadFeedback(buffer.data(), used, 7)) {
        FeedbackPrimitive p;
        p.kind = entry.shape == FeedbackShape::kPoint  ? kFeedbackPoint
                 : entry.shape == FeedbackShape::kLine ? kFeedbackLine
                                                       : kFeedbackPolygon;
        for (const std::vector<float>& values : entry.vertices) {
            WindowVertex v;
            for (int i = 0; i < 3; ++i) {
                v.window[i] = values[i];
            }
            for (int i = 0; i < 4; ++i) {
                v.colour[i] = values[3 + i];
            }
            p.vertices.push_back(v);
        }
        seen.push_back(p);
    }
    return seen;
}

// Makes the calls from OpenGL's initial state in feedback mode, with window
// coordinates and colours into `buffer`, and leaves feedback mode open.
void StartFeedback(const std::vector<Gl11Call>& calls, std::vector<GLfloat>& buffer)
{
    // A clipped triangle can come back as a polygon of up to nine vertices
    // of seven values; a point needs eight values, a segment fifteen.
    buffer.assign(static_cast<std::size_t>(VertexCount(calls)) * 70 + 1024, 0.0f);
    SaveState();
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    for (const Gl11Call& call : calls) {
        CallMesa(call);
    }
}

// Leaves feedback mode and puts the state back; returns the values written,
// or a negative count when the buffer was too small.
GLint EndFeedback()
{
    GLint used = glRenderMode(GL_RENDER);
    RestoreState();
    return used;
}

} // namespace

std::vector<FeedbackPrimitive> MesaFeedback(const std::vector<Gl11Call>& calls)
{
    std::vector<GLfloat> buffer;
    StartFeedback(calls, buffer);
    GLint used = EndFeedback();
    EXPECT_GE(used, 0) << "feedback buffer too small";
    return Parse(buffer, used < 0 ? 0 : used);
}

unsigned MesaErrorAfter(const std::vector<Gl11Call>& calls)
{
    std::vector<GLfloat> buffer;
    StartFeedback(calls, buffer);
    unsigned error = glGetError();
    EndFeedback();
    return error;
}
