// The browser's drawing end of the subset: a WebGL 1 context on a canvas,
// one shader that takes the subset's clip coordinates and lit colours as
// they are, and one buffer reused for every primitive. WebGL clips, divides
// by w and maps to the viewport, which covers the whole drawing buffer.
//
// WebGL is called through emscripten's GLES2 bindings; this file does not
// include our GL/gl.h, whose routines of the same names are the subset's.
#include "gl11_context.h"
#include "gl11_pipeline.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cstdio>

namespace {

// A primitive of more vertices is drawn in several pieces (see DrawPrimitive).
const int kBufferVertices = 10000;
// Clip x, y, z, w; front RGBA; back RGBA.
const int kFloatsPerVertex = 12;
const GLuint kPositionSlot = 0;
const GLuint kFrontSlot = 1;
const GLuint kBackSlot = 2;

const char kVertexShader[] =
    "attribute vec4 position;\n"
    "attribute vec4 frontColour;\n"
    "attribute vec4 backColour;\n"
    "uniform float pointSize;\n"
    "varying vec4 front;\n"
    "varying vec4 back;\n"
    "void main() {\n"
    "  gl_Position = position;\n"
    "  gl_PointSize = pointSize;\n"
    "  front = frontColour;\n"
    "  back = backColour;\n"
    "}\n";

// The rasteriser decides the face of each triangle by OpenGL's own rule
// (signed window area, counter-clockwise in front, the winding alternating
// along a strip), so each fragment takes the colour lit for its face.
// Points and lines carry the front colour in both.
const char kFragmentShader[] =
    "precision mediump float;\n"
    "varying vec4 front;\n"
    "varying vec4 back;\n"
    "void main() {\n"
    "  gl_FragColor = gl_FrontFacing ? front : back;\n"
    "}\n";

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
GLuint program = 0;
GLuint vertexBuffer = 0;
GLint pointSizeUniform = -1;
float staging[kBufferVertices * kFloatsPerVertex];

GLuint CompileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[512] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "WebGL shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool BuildProgram()
{
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPositionSlot, "position");
    glBindAttribLocation(program, kFrontSlot, "frontColour");
    glBindAttribLocation(program, kBackSlot, "backColour");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[512] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "WebGL program does not link: %s\n", log);
        return false;
    }
    pointSizeUniform = glGetUniformLocation(program, "pointSize");
    return true;
}

void SetUpBuffer()
{
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof staging, nullptr, GL_DYNAMIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLuint slots[] = {kPositionSlot, kFrontSlot, kBackSlot};
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(slots[i]);
        glVertexAttribPointer(slots[i], 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<long>(i * 4 * sizeof(float))));
    }
}

void ClearBuffers(bool colour, bool depth)
{
    glClear((colour ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void DrawPiece(GLenum mode, const Gl11Vertex* vertices, int count)
{
    float* out = staging;
    for (int i = 0; i < count; ++i) {
        const Gl11Vertex& v = vertices[i];
        for (int c = 0; c < 4; ++c) {
            out[c] = static_cast<float>(v.clip[c]);
            out[4 + c] = v.front[c];
            out[8 + c] = v.back[c];
        }
        out += kFloatsPerVertex;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, count * kFloatsPerVertex * sizeof(float), staging);
    glDrawArrays(mode, 0, count);
}

// One draw for up to kBufferVertices vertices. A longer primitive goes in
// pieces that overlap by the vertices joining them: one for a line strip,
// two for a triangle strip, whose pieces start at even vertices so that the
// winding keeps alternating as in the whole strip.
void DrawPrimitive(const Gl11Primitive& p)
{
    GLenum mode = p.mode;
    int overlap = mode == GL_TRIANGLE_STRIP ? 2 : (mode == GL_LINE_STRIP ? 1 : 0);
    glUniform1f(pointSizeUniform, p.pointSize);
    int first = 0;
    while (first < p.count) {
        int count = p.count - first < kBufferVertices ? p.count - first : kBufferVertices;
        DrawPiece(mode, p.vertices + first, count);
        if (first + count >= p.count) {
            break;
        }
        first += count - overlap;
    }
}

const Gl11Output kWebGlOutput = {ClearBuffers, DrawPrimitive};

void ReleaseContext()
{
    SetGl11Output(nullptr);
    if (context > 0) {
        emscripten_webgl_destroy_context(context);
    }
    context = 0;
    program = 0;
    vertexBuffer = 0;
}

} // namespace

bool CreateGl11Context(const char* canvasSelector)
{
    ReleaseContext();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE created =
        emscripten_webgl_create_context(canvasSelector, &attributes);
    if (created <= 0) {
        std::fprintf(stderr, "WebGL 1 context on \"%s\" not created (emscripten result %d)\n",
                     canvasSelector, static_cast<int>(created));
        return false;
    }
    context = created;
    if (!MakeGl11ContextCurrent() || !BuildProgram()) {
        ReleaseContext();
        return false;
    }
    SetUpBuffer();
    glUseProgram(program);
    int width = 0;
    int height = 0;
    emscripten_webgl_get_drawing_buffer_size(context, &width, &height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    ResetGl11State(width, height);
    SetGl11Output(&kWebGlOutput);
    return true;
}

bool MakeGl11ContextCurrent()
{
    if (context <= 0) {
        std::fprintf(stderr, "no WebGL context to make current\n");
        return false;
    }
    EMSCRIPTEN_RESULT result = emscripten_webgl_make_context_current(context);
    if (result != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "WebGL context not made current (emscripten result %d)\n",
                     static_cast<int>(result));
        return false;
    }
    return true;
}

void PresentGl11Frame()
{
    if (context > 0) {
        glFlush();
    }
}

void DestroyGl11Context()
{
    ReleaseContext();
}
