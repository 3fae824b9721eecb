// The least arithmetic ylvento's frame asks of our OpenGL subset, written
// as one plain loop: each vertex through the model-view and projection
// matrices, lit by the one positional light with the current colour as
// ambient and diffuse material and a specular term raised to the
// shininess, the colours clamped; for a triangle strip both faces and the
// facing of every triangle. It states what the frame needs and nothing of
// OpenGL's generality (one light, no attenuation, no spot, no emission,
// w = 1 in eye space), so the subset's cost can be measured against it.
#pragma once

#include "gl11_pipeline.h"
#include "point_cloud.h"

struct FloorMaterial {
    double specular[3];
    double shininess;
};

// What stays the same for every vertex of a frame.
struct FloorFrame {
    double modelView[16];   // column-major
    double projection[16];  // column-major
    double normal[3];       // the default normal (0, 0, 1) in eye space
    double lightPosition[3];  // eye space
    double lightAmbient[3];
    double lightDiffuse[3];
    double lightSpecular[3];
    double modelAmbient[3];
    FloorMaterial front;
    FloorMaterial back;
    bool bothFaces;  // a triangle strip: the back lit too, and the facing
};

// Takes the frame's matrices, light and materials as ylvento's lighting
// sets them (shell/lighting.cpp); the light is placed by the model-view.
FloorFrame MakeFloorFrame(const double modelView[16], const double projection[16],
                          bool bothFaces);

// Transforms and lights the cloud into out[0 .. kPointCount - 1]; with
// bothFaces, facing[i] says whether the strip's triangle i faces the front
// (kPointCount - 2 entries).
void RunFloor(const FloorFrame& frame, const CloudPositions& positions,
              const CloudColors& colours, Gl11Vertex* out, unsigned char* facing);
