// The OpenGL 1.1 subset the shell and the scenes call, for builds where the
// system has no OpenGL of its own (the browser). The names, types and values
// are OpenGL's; the behaviour is OpenGL's for the calls and arguments listed
// here. An argument outside this subset records GL_INVALID_ENUM (or the
// error OpenGL gives for it), which glGetError returns, and changes nothing.
//
// The routines have C++ linkage on purpose: they are our own and must never
// bind to, or be bound in place of, another library's routines of the same
// names (the browser's WebGL bindings, a system libGL in a native test).
#pragma once

typedef unsigned int GLenum;
typedef unsigned char GLubyte;
typedef unsigned int GLbitfield;
typedef int GLint;
typedef float GLfloat;
typedef double GLdouble;

#define GL_NO_ERROR 0
#define GL_INVALID_ENUM 0x0500
#define GL_INVALID_VALUE 0x0501
#define GL_INVALID_OPERATION 0x0502

// Primitives
#define GL_POINTS 0x0000
#define GL_LINE_STRIP 0x0003
#define GL_TRIANGLE_STRIP 0x0005

// glClear
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_ACCUM_BUFFER_BIT 0x00000200
#define GL_STENCIL_BUFFER_BIT 0x00000400
#define GL_COLOR_BUFFER_BIT 0x00004000

// Faces
#define GL_FRONT 0x0404
#define GL_BACK 0x0405
#define GL_FRONT_AND_BACK 0x0408

// glEnable and the light model
#define GL_LIGHTING 0x0B50
#define GL_LIGHT_MODEL_TWO_SIDE 0x0B52
#define GL_LIGHT_MODEL_AMBIENT 0x0B53
#define GL_COLOR_MATERIAL 0x0B57
#define GL_LIGHT0 0x4000
#define GL_LIGHT1 0x4001
#define GL_LIGHT2 0x4002
#define GL_LIGHT3 0x4003
#define GL_LIGHT4 0x4004
#define GL_LIGHT5 0x4005
#define GL_LIGHT6 0x4006
#define GL_LIGHT7 0x4007

// Light and material parameters
#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203
#define GL_SPOT_DIRECTION 0x1204
#define GL_SPOT_EXPONENT 0x1205
#define GL_SPOT_CUTOFF 0x1206
#define GL_CONSTANT_ATTENUATION 0x1207
#define GL_LINEAR_ATTENUATION 0x1208
#define GL_QUADRATIC_ATTENUATION 0x1209
#define GL_EMISSION 0x1600
#define GL_SHININESS 0x1601
#define GL_AMBIENT_AND_DIFFUSE 0x1602

// glGetString
#define GL_VENDOR 0x1F00
#define GL_RENDERER 0x1F01
#define GL_VERSION 0x1F02
#define GL_EXTENSIONS 0x1F03

// Matrices
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701

// The oldest error recorded since the last call, and clears it; GL_NO_ERROR
// when there is none.
GLenum glGetError();

// GL_VENDOR, GL_RENDERER, GL_VERSION ("1.1" and a description) or
// GL_EXTENSIONS (none: empty): a string that lives as long as the program.
// Null without a current context (no error is recorded then), for another
// name (GL_INVALID_ENUM) and between glBegin and glEnd
// (GL_INVALID_OPERATION).
const GLubyte* glGetString(GLenum name);

// GL_MODELVIEW or GL_PROJECTION.
void glMatrixMode(GLenum mode);
void glLoadIdentity();
// Multiply onto the current matrix, in double precision.
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar);
void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z);

// GL_COLOR_BUFFER_BIT and GL_DEPTH_BUFFER_BIT clear; the accumulation and
// stencil bits are accepted and clear nothing, as OpenGL without those
// buffers.
void glClear(GLbitfield mask);

// GL_LIGHTING, GL_COLOR_MATERIAL (ambient and diffuse of both faces track
// the current colour), GL_LIGHT0 ... GL_LIGHT7.
void glEnable(GLenum cap);

// GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION, GL_SPOT_DIRECTION,
// GL_SPOT_EXPONENT, GL_SPOT_CUTOFF and the three attenuations. The position
// and the spot direction are transformed by the model-view matrix current at
// this call.
void glLightfv(GLenum light, GLenum pname, const GLfloat* params);
// GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_AMBIENT_AND_DIFFUSE,
// GL_SHININESS, for GL_FRONT, GL_BACK or GL_FRONT_AND_BACK.
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
void glMaterialf(GLenum face, GLenum pname, GLfloat param);
// GL_LIGHT_MODEL_TWO_SIDE.
void glLightModeli(GLenum pname, GLint param);
// GL_LIGHT_MODEL_AMBIENT (used as given, any values) or GL_LIGHT_MODEL_TWO_SIDE.
void glLightModelfv(GLenum pname, const GLfloat* params);

void glPointSize(GLfloat size);
// GL_POINTS, GL_LINE_STRIP or GL_TRIANGLE_STRIP; each is drawn at glEnd,
// in the order submitted.
void glBegin(GLenum mode);
void glEnd();
void glColor3d(GLdouble red, GLdouble green, GLdouble blue);
void glVertex3d(GLdouble x, GLdouble y, GLdouble z);
