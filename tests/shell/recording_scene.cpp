#include "recording_scene.h"

#include "scene_hooks.h"
#include "shell.h"
#include "x_display.h"

#include <GL/gl.h>

SceneRecord scene;
std::function<void(int)> onFrame;

void RenderFrame()
{
    ++scene.framesRendered;
    scene.charactersBeforeFrame.push_back(scene.characters.size());
    if (onFrame) {
        onFrame(scene.framesRendered);
    }
}

void OnChar(int code)
{
    scene.characters.push_back(code);
    // A current context answers glGetString; the teardown released it. (The
    // own device context stays valid after ReleaseDC, so it cannot tell.)
    scene.contextAliveAtCharacter.push_back(glGetString(GL_VERSION) != nullptr);
}

void RunStartupStep()
{
    ++scene.startupStepRuns;
    scene.windowExistedAtStartupStep = FindWindowNamed(kWindowTitle) != 0;
    WNDCLASSA probe = {};
    probe.lpfnWndProc = DefWindowProcA;
    probe.lpszClassName = kWindowClass;
    scene.classRegisteredAtStartupStep = RegisterClassA(&probe) == 0;
}
