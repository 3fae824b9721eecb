// The floor: the least a program can do to present the very OpenGL work of
// one of our scenes, frame after frame. Same window (borderless 800 x 600 at
// the top-left corner, exclusive full screen in an 800 x 600 mode), same
// pixel format request (16-bit colour, 16-bit depth, double buffer,
// compatibility context), same calls per frame (clears, matrices, lighting,
// point size and the 10,000 colour-and-vertex calls in the same primitive),
// and nothing else: no scene update, no Win32 layer, no media command. The
// positions and colours are the ones the scenes use, made at start-up by the
// same generator, so the picture and its fill cost match; the fly-through's
// camera path is computed ahead by the scene's own camera code.
//
//   floor swarm | points | lines | triangles [from]
//
// With `from`, the cloud is drawn as points up to that frame and in the
// named primitive after it, as the fly-through does when its mode keys come
// at that frame; a benchmark can then time both over the same frames.
//
// Escape, a close request, SIGINT or SIGTERM end it with exit code 1, like
// the programs; a bad argument with exit code 2.
#include "chase_camera.h"
#include "swarm.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum FloorScene { kSwarm, kCloudPoints, kCloudLines, kCloudTriangles, kUnknown };

// The camera of the fly-through for this many frames; after that it starts
// over, which a measurement of a few thousand frames never reaches.
constexpr int kPathFrames = 30000;

struct CameraPose {
    double eyeX, eyeY, eyeZ;
    double centerX, centerY, centerZ;
};

CameraPose cameraPath[kPathFrames];
double cloudX[kPointCount], cloudY[kPointCount], cloudZ[kPointCount];
double cloudR[kPointCount], cloudG[kPointCount], cloudB[kPointCount];

FloorScene SceneNamed(const char* name)
{
    const char* names[] = {"swarm", "points", "lines", "triangles"};
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(name, names[i]) == 0) {
            return static_cast<FloorScene>(i);
        }
    }
    return kUnknown;
}

// The swarm as its first frame leaves it: the same draws in the same order
// as the program makes them. Later departures (about one point in 36
// frames) are left out, since they would be scene work.
void PrepareSwarm()
{
    randomState = 1;
    UpdateSwarm();
}

// The fly-through's draws in the program's order: the eye at start-up (the
// camera file's own initialiser), the first target, then the cloud, then a
// target every 1,000 frames. The poses are the ones the program hands to
// gluLookAt, frame by frame.
void PrepareCloud()
{
    for (int frame = 0; frame < kPathFrames; ++frame) {
        ChaseEye();
        cameraPath[frame] = {eye.x, eye.y, eye.z, center.x, center.y, center.z};
        AdvanceAim();
        if (frame == 0) {
            for (int i = 0; i < kPointCount; ++i) {
                cloudX[i] = RandomCoord();
                cloudY[i] = RandomCoord();
                cloudZ[i] = RandomCoord();
                cloudR[i] = RandomShade();
                cloudG[i] = RandomShade();
                cloudB[i] = RandomShade();
            }
        }
    }
}

void DrawSwarmFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupSwarmProjection();
    SetupLighting();
    glRotated(0.001, 0.0, 1.0, 0.0);
    SubmitSwarm();
}

void DrawCloudFrame(GLenum primitive, long frame)
{
    const CameraPose& pose = cameraPath[frame % kPathFrames];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000.0, 1000.0, -1000.0, 1000.0, -8000.0, 8000.0);
    gluPerspective(0.25, 0.5, 0.0, 1.0);
    gluLookAt(pose.eyeX, pose.eyeY, pose.eyeZ, pose.centerX, pose.centerY, pose.centerZ, 0.0,
              pose.eyeY + 1000.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    SetupLighting();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    glPointSize(1.0f);
    glBegin(primitive);
    for (int i = 0; i < kPointCount; ++i) {
        glColor3d(0.2 + cloudR[i], 0.2 + cloudG[i], 0.2 + cloudB[i]);
        glVertex3d(cloudX[i], cloudY[i], cloudZ[i]);
    }
    glEnd();
}

// The attributes the Win32 layer derives from the programs' pixel format.
void RequestPixelFormat()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

void SwitchToFullScreen(SDL_Window* window)
{
    SDL_DisplayMode wanted;
    SDL_DisplayMode found;
    if (SDL_GetDesktopDisplayMode(0, &wanted) == 0) {
        wanted.w = screenWidth;
        wanted.h = screenHeight;
        if (SDL_GetClosestDisplayMode(0, &wanted, &found)) {
            SDL_SetWindowDisplayMode(window, &found);
        }
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
}

bool QuitRequested()
{
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            quit = true;
        }
    }
    return quit;
}

} // namespace

// The screen size the swarm's projection is derived from; the shell's entry
// file, which defines it in the programs, is not part of the floor.
int screenWidth = 800;
int screenHeight = 600;

int main(int argc, char** argv)
{
    FloorScene scene = argc == 2 || argc == 3 ? SceneNamed(argv[1]) : kUnknown;
    long from = 0;
    if (argc == 3) {
        char* end = nullptr;
        from = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || from < 0) {
            scene = kUnknown;
        }
    }
    if (scene == kUnknown) {
        std::fprintf(stderr, "usage: %s swarm|points|lines|triangles [from]\n", argv[0]);
        return 2;
    }
    if (scene == kSwarm) {
        PrepareSwarm();
    } else {
        PrepareCloud();
    }
    // The same hints as the programs' layer, so SDL behaves the same way.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 0;
    }
    RequestPixelFormat();
    SDL_Window* window = SDL_CreateWindow("Floor", 0, 0, screenWidth, screenHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS |
                                              SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_ShowWindow(window);
    SwitchToFullScreen(window);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);

    const GLenum primitives[] = {GL_POINTS, GL_POINTS, GL_LINE_STRIP, GL_TRIANGLE_STRIP};
    for (long frame = 0; !QuitRequested(); ++frame) {
        if (scene == kSwarm) {
            DrawSwarmFrame();
        } else {
            DrawCloudFrame(frame < from ? GL_POINTS : primitives[scene], frame);
        }
        SDL_GL_SwapWindow(window);
    }
    SDL_SetWindowFullscreen(window, 0);
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
}
