// The fly-through's camera: an eye that chases the look-at point, a look-at
// point one frame behind the aim point, and an aim point that walks toward a
// random target renewed every 1,000 frames.
#pragma once

struct Triple {
    double x;
    double y;
    double z;
};

extern Triple eye;
extern Triple center;
extern Triple focus;
extern Triple target;
extern double frameCounter;
extern double chaseStep;
extern double chaseMargin;

// Places the eye with the program's first three random draws. It runs from a
// file-scope initialiser, before WinMain.
void InitEye();

// Frame step 1: rebuilds the projection around the chasing eye and leaves
// OpenGL in model-view mode.
void UpdateCamera();

// Moves the eye one frame closer to center: the arithmetic part of
// UpdateCamera, without OpenGL.
void ChaseEye();

// Frame step 5: copies the aim into center, renews the target when due and
// walks the aim toward it. No OpenGL.
void AdvanceAim();

// One half-unit step of focus toward target: the last part of AdvanceAim.
void WalkFocus();
