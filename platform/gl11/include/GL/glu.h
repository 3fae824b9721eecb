// The two GLU routines the scenes call, over our OpenGL subset (GL/gl.h).
// Both multiply onto the current matrix, in double precision, as GLU does.
#pragma once

#include <GL/gl.h>

// Leaves the matrix unchanged, as GLU does, when zFar equals zNear or the
// field of view or the aspect is zero; a near distance of zero is allowed.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
// Only the up vector's direction counts, not its length.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);
