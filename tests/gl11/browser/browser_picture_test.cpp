// ylvento's picture in the browser against Mesa's: the same frames drawn by
// our subset through WebGL in headless Chromium (SwiftShader) and by Mesa
// on the test display, compared pixel by pixel in each draw mode. The two
// rasterisers break ties at pixel edges differently (a point on a pixel
// corner, a line's end), so a small share of pixels differs; a wrong face,
// colour, position or clip changes far more.
#include "gl_test_context.h"
#include "long_strips.h"
#include "point_cloud.h"
#include "scene_hooks.h"
#include "scene_restart.h"
#include "temp_directory.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

auto* const glContext = RegisterGlTestContext();

const int kWidth = kGlTestWidth;
const int kHeight = kGlTestHeight;
const int kFrames = 3;

// Pixels of RGBA, bottom row first, as glReadPixels gives them.
using Picture = std::vector<unsigned char>;

Picture MesaPicture(int presses, bool longPrimitive)
{
    if (longPrimitive) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        DrawLongPrimitive(presses);
        glPopAttrib();
    } else {
        RestartScene();
        for (int i = 0; i < presses; ++i) {
            OnChar('q');
        }
        for (int i = 0; i < kFrames; ++i) {
            RenderFrame();
        }
    }
    Picture pixels(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// What a command printed on its standard output.
std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    std::array<char, 4096> chunk;
    std::size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
        output.append(chunk.data(), got);
    }
    pclose(pipe);
    return output;
}

// The whole content of a file; empty when it cannot be read.
Picture ReadFile(const std::string& path)
{
    Picture content;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return content;
    }
    std::array<unsigned char, 65536> chunk;
    std::size_t got;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
        content.insert(content.end(), chunk.data(), chunk.data() + got);
    }
    std::fclose(file);
    return content;
}

// The page's picture, read in headless Chromium by the tests' one Chromium
// driver (demos_testing.chromium_picture), which writes its bytes to a file
// in a fresh folder and prints the page's state.
Picture BrowserPicture(int presses, bool longPrimitive)
{
    std::string folder = MakeTempDirectory();
    EXPECT_FALSE(folder.empty()) << "no folder for the browser's picture";
    if (folder.empty()) {
        return Picture();
    }
    std::string picture = folder + "/picture.rgba";
    std::string query = "q=" + std::to_string(presses) + "&frames=" + std::to_string(kFrames) +
                        (longPrimitive ? "&long=1" : "");
    std::string command = std::string("env PYTHONPATH='") + DEMOS_PYTHON_SUPPORT + "' '" +
                          DEMOS_PYTHON + "' -B -m demos_testing.chromium_picture --chromium='" +
                          DEMOS_CHROMIUM + "' --page='" + GL11_PAGE + "' '--query=" + query +
                          "' --out='" + picture + "' --timeout=150";
    std::string output = RunCommand(command);
    EXPECT_EQ(output, "state: drawn\n") << "the page did not draw";
    Picture pixels = ReadFile(picture);
    RemoveTree(folder);
    return pixels;
}

bool Lit(const Picture& p, std::size_t at)
{
    return p[at] != 0 || p[at + 1] != 0 || p[at + 2] != 0;
}

// Within one level in each of red, green and blue: the two round a
// colour to eight bits each their own way.
bool SameColour(const Picture& a, const Picture& b, std::size_t at)
{
    for (std::size_t c = at; c < at + 3; ++c) {
        if (std::abs(a[c] - b[c]) > 1) {
            return false;
        }
    }
    return true;
}

struct PictureCase {
    const char* mode;
    int presses;
    bool longPrimitive;  // 25,000 vertices instead of ylvento's frames
    double sameShare;  // of the pixels lit in either picture, the same in both
};

// The shares seen were 0.88 (points: SwiftShader snaps positions to a
// coarser sub-pixel grid, so a point near a pixel edge may land in the
// next pixel), 0.975 (line strip) and 0.9999 (triangle strip). Strips drawn
// without clipping what runs behind the eye lit 9 % fewer pixels, and a
// wrong face changes most of the strip. The primitives longer than the
// vertex buffer showed 0.89, 0.977 and 0.9988.
const PictureCase kCases[] = {
    {"points", 0, false, 0.85},
    {"line strip", 1, false, 0.96},
    {"triangle strip", 2, false, 0.998},
    {"25,000 points", 0, true, 0.85},
    {"line strip of 25,000", 1, true, 0.96},
    {"triangle strip of 25,000", 2, true, 0.995},
};

} // namespace

TEST(BrowserPicture, EachDrawModeLooksAsUnderMesa)
{
    for (const PictureCase& c : kCases) {
        SCOPED_TRACE(c.mode);
        Picture mesa = MesaPicture(c.presses, c.longPrimitive);
        Picture browser = BrowserPicture(c.presses, c.longPrimitive);
        ASSERT_EQ(browser.size(), mesa.size()) << "no picture from the browser";
        int litMesa = 0;
        int litBrowser = 0;
        int litEither = 0;
        int same = 0;
        for (std::size_t at = 0; at < mesa.size(); at += 4) {
            bool inMesa = Lit(mesa, at);
            bool inBrowser = Lit(browser, at);
            litMesa += inMesa ? 1 : 0;
            litBrowser += inBrowser ? 1 : 0;
            if (inMesa || inBrowser) {
                ++litEither;
                same += SameColour(mesa, browser, at) ? 1 : 0;
            }
        }
        double share = litEither ? static_cast<double>(same) / litEither : 0.0;
        std::printf("%s: lit pixels Mesa %d, browser %d; the same %d of %d (%.4f)\n", c.mode,
                    litMesa, litBrowser, same, litEither, share);
        EXPECT_GT(litMesa, 1000);
        EXPECT_NEAR(litBrowser, litMesa, litMesa * 0.01);
        EXPECT_GE(share, c.sameShare);
    }
}
