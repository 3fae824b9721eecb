// The drifting swarm: 10,000 points seen orthographically from the front.
// Each point rests at its destination until a rare coincidence of two random
// draws gives it a new one, which it then approaches one unit per axis per
// frame, while the whole swarm turns slowly about the vertical axis.
#pragma once

#include "shell.h"

// One coordinate array per axis, indexed by point number.
struct SwarmPoints {
    double x[kPointCount];
    double y[kPointCount];
    double z[kPointCount];
};

// One colour-component array per channel, indexed by point number.
struct SwarmColors {
    double r[kPointCount];
    double g[kPointCount];
    double b[kPointCount];
};

extern SwarmColors swarmColor;
extern SwarmPoints swarmPos;
extern SwarmPoints swarmTarget;
// 0 until the first frame has placed every point.
extern int swarmReady;

// The front view: an orthographic box derived from the screen size, seen
// from z = 200. Leaves the model-view matrix selected.
void SetupSwarmProjection();

// Places point i at random, gives it a random colour, and makes its position
// its destination: six draws.
void PlaceSwarmPoint(int i);

// Moves point i one unit toward its destination on every axis not yet there.
void StepSwarmPoint(int i);

// The per-frame chance of a new destination for point i: one, two or five
// draws. A new destination puts the point on the list of those UpdateSwarm
// steps.
void TestSwarmDestination(int i);

// One frame's work on the points, without OpenGL: placement on the first
// frame, then a step and a destination test for every point, the tests in
// index order. Only points sent off by TestSwarmDestination since they last
// arrived are stepped; every other point rests at its destination, where a
// step would change nothing.
void UpdateSwarm();

// Submits every point, in index order, as one point primitive.
void SubmitSwarm();
