#include "mesa_feedback.h"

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

WindowVertex ReadVertex(const std::vector<GLfloat>& buffer, GLint& at)
{
    WindowVertex v;
    for (int i = 0; i < 3; ++i) {
        v.window[i] = buffer[at++];
    }
    for (int i = 0; i < 4; ++i) {
        v.colour[i] = buffer[at++];
    }
    return v;
}

std::vector<FeedbackPrimitive> Parse(const std::vector<GLfloat>& buffer, GLint used)
{
    std::vector<FeedbackPrimitive> seen;
    GLint at = 0;
    while (at < used) {
        GLint token = static_cast<GLint>(buffer[at++]);
        FeedbackPrimitive p;
        int count = 0;
        if (token == GL_POINT_TOKEN) {
            p.kind = kFeedbackPoint;
            count = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            p.kind = kFeedbackLine;
            count = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            p.kind = kFeedbackPolygon;
            count = static_cast<int>(buffer[at++]);
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token << " at " << at - 1;
            return seen;
        }
        for (int i = 0; i < count; ++i) {
            p.vertices.push_back(ReadVertex(buffer, at));
        }
        seen.push_back(p);
    }
    return seen;
}

} // namespace

std::vector<FeedbackPrimitive> MesaFeedback(const std::vector<Gl11Call>& calls)
{
    // A clipped triangle can come back as a polygon of up to nine vertices
    // of seven values; a point needs eight values, a segment fifteen.
    std::vector<GLfloat> buffer(static_cast<std::size_t>(VertexCount(calls)) * 70 + 1024);
    SaveState();
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    for (const Gl11Call& call : calls) {
        CallMesa(call);
    }
    GLint used = glRenderMode(GL_RENDER);
    RestoreState();
    EXPECT_GE(used, 0) << "feedback buffer too small";
    return Parse(buffer, used < 0 ? 0 : used);
}

unsigned MesaErrorAfter(const std::vector<Gl11Call>& calls)
{
    std::vector<GLfloat> buffer(static_cast<std::size_t>(VertexCount(calls)) * 70 + 1024);
    SaveState();
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    for (const Gl11Call& call : calls) {
        CallMesa(call);
    }
    unsigned error = glGetError();
    glRenderMode(GL_RENDER);
    RestoreState();
    return error;
}
