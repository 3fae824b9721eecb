// A scene for the shell's tests: it records every hook call and lets a test
// act at a given frame, as a user or the system would.
#pragma once

#include <functional>
#include <vector>

struct SceneRecord {
    int framesRendered = 0;
    int startupStepRuns = 0;
    bool windowExistedAtStartupStep = false;
    bool classRegisteredAtStartupStep = false;
    std::vector<int> characters;
    // Whether presenting still worked when each character arrived: false
    // once the teardown has released the device context.
    std::vector<bool> contextAliveAtCharacter;
    // Characters seen by the scene when each frame began.
    std::vector<std::size_t> charactersBeforeFrame;
};

extern SceneRecord scene;
// Called at the start of every frame with its number (from 1).
extern std::function<void(int)> onFrame;
