// The one positional light and the colour-tracking material both scenes use.
// Everything is rebuilt on every call; nothing is kept between frames.
#include "shell.h"

#include <GL/gl.h>

void SetupLighting()
{
    // The ambient's alpha of -1 is part of the look: it is passed as is.
    const GLfloat modelAmbient[] = {1.5f, 1.5f, 1.5f, -1.0f};
    const GLfloat lightPosition[] = {0.0f, 20.0f, 0.0f, 1.0f};
    const GLfloat spotDirection[] = {-1.0f, -1.0f, -1.0f};
    const GLfloat materialAmbient[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat materialSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};

    // Colour tracking keeps its default (front and back, ambient and
    // diffuse), so each vertex colour drives those material terms.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Transformed by the model-view matrix current now: the identity in the
    // fly-through, the accumulated turn in the swarm (whose axis the light
    // lies on, so it does not move).
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDirection);
    glMaterialfv(GL_FRONT, GL_AMBIENT, materialAmbient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
}
