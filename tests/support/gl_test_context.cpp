/*
 * Gives a whole test program one hidden SDL window with a current OpenGL context, and reads
 * matrices and pixels back from it. Registration hands the environment to GoogleTest, which sets
 * it up before the first test and tears it down after the last. The readers need that context to
 * be current.
 */
#include "gl_test_context.h"
#include "lit_pixels.h"

#include <SDL.h>
#include <GL/gl.h>

#include <vector>

namespace {
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
}

void GlTestContext::SetUp()
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << "no test display: " << SDL_GetError();
    // SDL applies these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window = SDL_CreateWindow("gl test", 0, 0, kGlTestWidth, kGlTestHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(window, context), 0) << SDL_GetError();
    glViewport(0, 0, kGlTestWidth, kGlTestHeight);
}

void GlTestContext::TearDown()
{
    // TearDown also runs after a failed SetUp, when either pointer may still be null.
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
}

::testing::Environment* RegisterGlTestContext()
{
    return ::testing::AddGlobalTestEnvironment(new GlTestContext);
}

void ReadGlMatrix(unsigned pname, double out[16])
{
    glGetDoublev(pname, out);
}

int CountLitPixels(int threshold)
{
    std::vector<unsigned char> pixels(std::size_t(kGlTestWidth) * kGlTestHeight * 3);
    // Rows are packed without padding, matching the buffer size and the stride of width * 3 given
    // to CountLit.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kGlTestWidth, kGlTestHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return static_cast<int>(CountLit({pixels.data(), kGlTestWidth * 3, 3},
                                     {0, 0, kGlTestWidth, kGlTestHeight}, threshold));
}
