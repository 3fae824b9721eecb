// The fly-through's state as the program starts, captured by this test
// binary's main() after every file-scope initialiser has run, and a way to
// put the scene back there between tests.
#pragma once

#include "chase_camera.h"

#include <cstdint>

// The eye and the generator state as main() found them.
extern Triple startupEye;
extern std::uint32_t startupRandomState;

// Puts every variable of the scene back to its start-up value, as if the
// program had just reached WinMain: the eye placed, three draws taken,
// no target, no cloud, points mode.
void RestartScene();
