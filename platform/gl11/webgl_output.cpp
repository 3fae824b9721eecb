// The browser's drawing end of the subset: a WebGL 1 context on a canvas,
// one shader that takes the subset's clip coordinates and lit colours as
// they are, and one buffer reused for every primitive. WebGL clips, divides
// by w and maps to the viewport, which covers the whole drawing buffer;
// only strips reaching behind the eye are clipped here first.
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

// The context and what is made in it.
struct WebGl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
    bool current;  // whether it is current: only then does the subset draw into it
    GLuint program;
    GLuint vertexBuffer;
    GLint pointSizeUniform;
};

constexpr WebGl kNoContext = {0, false, 0, 0, -1};

WebGl webgl = kNoContext;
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
    GLuint program = glCreateProgram();
    webgl.program = program;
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
    webgl.pointSizeUniform = glGetUniformLocation(program, "pointSize");
    return true;
}

void SetUpBuffer()
{
    glGenBuffers(1, &webgl.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, webgl.vertexBuffer);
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

void PutVertex(float* out, const Gl11Vertex& v)
{
    for (int c = 0; c < 4; ++c) {
        out[c] = static_cast<float>(v.clip[c]);
        out[4 + c] = v.front[c];
        out[8 + c] = v.back[c];
    }
}

void DrawStaged(GLenum mode, int count)
{
    if (count == 0) {
        return;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, count * kFloatsPerVertex * sizeof(float), staging);
    glDrawArrays(mode, 0, count);
}

void DrawPiece(GLenum mode, const Gl11Vertex* vertices, int count)
{
    for (int i = 0; i < count; ++i) {
        PutVertex(&staging[i * kFloatsPerVertex], vertices[i]);
    }
    DrawStaged(mode, count);
}

// Separate segments or triangles gathered into the buffer, drawn whenever
// it is full and at the end.
GLenum batchMode = GL_LINES;
int batchCount = 0;

void AddToBatch(const Gl11Vertex* vertices, int count)
{
    if (batchCount + count > kBufferVertices) {
        DrawStaged(batchMode, batchCount);
        batchCount = 0;
    }
    for (int i = 0; i < count; ++i) {
        PutVertex(&staging[(batchCount + i) * kFloatsPerVertex], vertices[i]);
    }
    batchCount += count;
}

bool ReachesBehindEye(const Gl11Primitive& p)
{
    for (int i = 0; i < p.count; ++i) {
        if (!(p.vertices[i].clip[3] > 0.0)) {
            return true;
        }
    }
    return false;
}

void AddSegment(const Gl11Vertex& a, const Gl11Vertex& b)
{
    Gl11Vertex pair[2] = {a, b};
    if (!(a.clip[3] > 0.0 && b.clip[3] > 0.0) && !ClipSegment(a, b, pair)) {
        return;
    }
    AddToBatch(pair, 2);
}

void AddTriangle(const Gl11Vertex& a, const Gl11Vertex& b, const Gl11Vertex& c)
{
    Gl11Vertex corners[3] = {a, b, c};
    if (a.clip[3] > 0.0 && b.clip[3] > 0.0 && c.clip[3] > 0.0) {
        AddToBatch(corners, 3);
        return;
    }
    Gl11Vertex polygon[kGl11MaxClippedVertices];
    int count = ClipTriangle(corners, polygon);
    // A fan keeps the polygon's winding, so each piece faces as the triangle.
    for (int i = 1; i + 1 < count; ++i) {
        Gl11Vertex piece[3] = {polygon[0], polygon[i], polygon[i + 1]};
        AddToBatch(piece, 3);
    }
}

// A strip with vertices behind the eye (w <= 0, which the programs' zero
// near distance puts right on the near plane) is clipped here, as OpenGL
// clips it: a GPU that leaves the sides to its guard band would otherwise
// drop the parts that run off towards the eye. The strip goes as separate
// segments or triangles, the odd triangles' corners swapped so that each
// keeps the strip's winding.
void DrawClippedStrip(const Gl11Primitive& p)
{
    batchMode = p.mode == GL_LINE_STRIP ? GL_LINES : GL_TRIANGLES;
    batchCount = 0;
    const Gl11Vertex* v = p.vertices;
    if (p.mode == GL_LINE_STRIP) {
        for (int i = 0; i + 1 < p.count; ++i) {
            AddSegment(v[i], v[i + 1]);
        }
    } else {
        for (int i = 0; i + 2 < p.count; ++i) {
            if (i % 2 == 0) {
                AddTriangle(v[i], v[i + 1], v[i + 2]);
            } else {
                AddTriangle(v[i + 1], v[i], v[i + 2]);
            }
        }
    }
    DrawStaged(batchMode, batchCount);
}

// One draw for up to kBufferVertices vertices. A longer primitive goes in
// pieces that overlap by the vertices joining them: one for a line strip,
// two for a triangle strip, whose pieces start at even vertices so that the
// winding keeps alternating as in the whole strip.
void DrawPrimitive(const Gl11Primitive& p)
{
    GLenum mode = p.mode;
    glUniform1f(webgl.pointSizeUniform, p.pointSize);
    if (mode != GL_POINTS && ReachesBehindEye(p)) {
        DrawClippedStrip(p);
        return;
    }
    int overlap = mode == GL_TRIANGLE_STRIP ? 2 : (mode == GL_LINE_STRIP ? 1 : 0);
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
    if (webgl.context > 0) {
        emscripten_webgl_destroy_context(webgl.context);
    }
    webgl = kNoContext;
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
    webgl.context = created;
    if (!MakeGl11ContextCurrent() || !BuildProgram()) {
        ReleaseContext();
        return false;
    }
    SetUpBuffer();
    glUseProgram(webgl.program);
    int width = 0;
    int height = 0;
    emscripten_webgl_get_drawing_buffer_size(webgl.context, &width, &height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    ResetGl11State();
    ReleaseGl11Context();
    return true;
}

bool MakeGl11ContextCurrent()
{
    if (webgl.context <= 0) {
        std::fprintf(stderr, "no WebGL context to make current\n");
        return false;
    }
    EMSCRIPTEN_RESULT result = emscripten_webgl_make_context_current(webgl.context);
    if (result != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "WebGL context not made current (emscripten result %d)\n",
                     static_cast<int>(result));
        return false;
    }
    webgl.current = true;
    SetGl11Output(&kWebGlOutput);
    return true;
}

void ReleaseGl11Context()
{
    SetGl11Output(nullptr);
    if (webgl.current) {
        emscripten_webgl_make_context_current(0);
    }
    webgl.current = false;
}

void PresentGl11Frame()
{
    if (webgl.current) {
        glFlush();
    }
}

void DestroyGl11Context()
{
    ReleaseContext();
}
