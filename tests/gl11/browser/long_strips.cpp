#include "long_strips.h"

#include "program_facts.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

const int kVertices = 25000;

} // namespace

void DrawLongPrimitive(int mode)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50.0, double(kProgramModeWidth) / kProgramModeHeight, 1.0, 50.0);
    gluLookAt(0.0, 0.0, 12.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Every light and material value used is set here, whatever was drawn
    // before in the same context.
    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat frontSpecular[] = {0.6f, 0.6f, 0.6f, 1.0f};
    const GLfloat backSpecular[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat down[] = {0.0f, 0.0f, -1.0f};
    const GLfloat noSpot = 180.0f;
    const GLfloat light[] = {2.0f, 3.0f, 6.0f, 1.0f};
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, down);
    glLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &noSpot);
    glMaterialfv(GL_FRONT, GL_SPECULAR, frontSpecular);
    glMaterialfv(GL_BACK, GL_SPECULAR, backSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, 20.0f);
    glMaterialf(GL_BACK, GL_SHININESS, 0.0f);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLenum modes[] = {GL_POINTS, GL_LINE_STRIP, GL_TRIANGLE_STRIP};
    glPointSize(1.0f);
    glBegin(modes[mode]);
    // A ribbon wound round and round a widening spiral, twisting so that
    // both of its faces show, and each turn drawn over the last.
    for (int i = 0; i < kVertices; ++i) {
        double t = i * 0.004;
        double radius = 1.0 + 0.00016 * i;
        double twist = std::sin(t * 0.7);
        double side = (i % 2 == 0) ? 0.25 : -0.25;
        glColor3d(0.5 + 0.5 * std::sin(t), 0.5 + 0.5 * std::cos(1.3 * t), 0.8 - 0.3 * twist);
        glVertex3d(radius * std::cos(t) + side * twist, radius * std::sin(t) + side,
                   side * std::cos(t * 0.7));
    }
    glEnd();
}
