// The browser's recorder (call_observer.cpp) against the recorder's own
// routines: each case is made once through our OpenGL subset, whose
// observer writes the record, and once straight through Record*, with the
// same arguments, each in a frame of its own; the two frames must have the
// same calls and digest, that is the same lines, bit for bit.
#include "call_observer.h"
#include "call_record.h"
#include "gl11_call_record.h"
#include "gl11_pipeline.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

void IgnoreClear(bool, bool) {}
void IgnorePrimitive(const Gl11Primitive&) {}
// Takes the subset's output and drops it, since only the calls matter here. The test hands out its
// address, so it has to outlive the run.
const Gl11Output kQuietOutput = {IgnoreClear, IgnorePrimitive};

// Flips the lowest bit through a copy of the bits, as reading a double through an integer pointer
// is undefined: 0.5, 3fe0000000000000, becomes 3fe0000000000001. It is worked out apart from
// RedToRecord, so that the first case checks that function against something else.
double WithLastBitFlipped(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    bits ^= 1;
    std::memcpy(&value, &bits, sizeof(bits));
    return value;
}

// Each array is exactly as long as the count its parameter name carries, so a recorder that took
// one value more would read past the end.
const float kLightPosition[4] = {0.1f, -2.5f, 1e-3f, 0.0f};
const float kSpotDirection[3] = {0.3f, 0.7f, -1.0f};
const float kMaterialDiffuse[4] = {0.9f, 0.8f, 0.7f, 1.0f};
const float kShininess[1] = {17.5f};
const float kAmbient[4] = {0.2f, 0.25f, 0.3f, 1.0f};

// Both functions make the same calls in the same order, since the digest depends on the order of
// the lines as well as on their values.
struct Case {
    const char* name;
    void (*throughSubset)();
    void (*straight)();
};

// The first case is frame 1, whose call 1 the settings below pick for the
// flipped red.
const Case kCases[] = {
    {"the chosen red with its last bit flipped",
     [] { glBegin(GL_POINTS); glColor3d(0.5, 0.25, 0.125); glEnd(); },
     [] { RecordBegin(GL_POINTS); RecordColor3d(WithLastBitFlipped(0.5), 0.25, 0.125);
          // glBegin is call 0 and the color call 1. The subset's side passes plain 0.5 and the
          // observer flips it through RedToRecord, while this side has to flip it by hand.
          RecordEnd(); }},
    {"doubles no float holds, as passed",
     [] { glColor3d(0.1, 1.0 / 3.0, 1e300); glVertex3d(-0.7, 4.9e-324, 1.0 / 7.0); },
     [] { RecordColor3d(0.1, 1.0 / 3.0, 1e300); RecordVertex3d(-0.7, 4.9e-324, 1.0 / 7.0); }},
    {"a primitive",
     [] { glBegin(GL_TRIANGLE_STRIP); glColor3d(1.2, 0.0, -0.0); glVertex3d(1, 2, 3);
          // The minus zero in the color above must reach the record with its sign, and the integer
          // arguments become doubles before they are recorded.
          glVertex3d(3, 2, 1); glVertex3d(0, 1, 0); glEnd(); },
     [] { RecordBegin(GL_TRIANGLE_STRIP); RecordColor3d(1.2, 0.0, -0.0); RecordVertex3d(1, 2, 3);
          RecordVertex3d(3, 2, 1); RecordVertex3d(0, 1, 0); RecordEnd(); }},
    {"matrices",
     [] { glMatrixMode(GL_PROJECTION); glLoadIdentity(); glOrtho(-1.5, 1.5, -0.1, 0.1, 0.01, 1e4);
          glMatrixMode(GL_MODELVIEW); glRotated(33.3, 0.1, 0.2, 0.3); },
     [] { RecordMatrixMode(GL_PROJECTION); RecordLoadIdentity();
          RecordOrtho(-1.5, 1.5, -0.1, 0.1, 0.01, 1e4); RecordMatrixMode(GL_MODELVIEW);
          RecordRotated(33.3, 0.1, 0.2, 0.3); }},
    // GLU is one line each: what it does to the matrix is not a call.
    {"gluPerspective",
     [] { gluPerspective(45.0, 800.0 / 600.0, 0.1, 1000.0); },
     [] { RecordPerspective(45.0, 800.0 / 600.0, 0.1, 1000.0); }},
    {"gluLookAt",
     [] { gluLookAt(0.1, 0.2, 0.3, -1.0 / 3.0, 5.0, 6.0, 0.0, 1e19, 0.0); },
     [] { RecordLookAt(0.1, 0.2, 0.3, -1.0 / 3.0, 5.0, 6.0, 0.0, 1e19, 0.0); }},
    {"clears and capabilities",
     [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
          glEnable(GL_LIGHTING); glEnable(GL_LIGHT0); glEnable(GL_COLOR_MATERIAL); },
     [] { RecordClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
          RecordEnable(GL_LIGHTING); RecordEnable(GL_LIGHT0); RecordEnable(GL_COLOR_MATERIAL); }},
    {"lights, materials and the light model, as many values as their names carry",
     [] { glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);
          // A spot direction carries three values, a shininess one and the other arrays here four.
          // One value too many or too few changes the line and so the digest.
          glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, kSpotDirection);
          glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kMaterialDiffuse);
          glMaterialfv(GL_FRONT, GL_SHININESS, kShininess);
          // The single-value forms reach the observer in other fields than the arrays' use: this
          // float as f[0], the light model's integer as integer.
          glMaterialf(GL_BACK, GL_SHININESS, 3.25f);
          glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
          glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kAmbient); },
     [] { RecordLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);
          RecordLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, kSpotDirection);
          RecordMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kMaterialDiffuse);
          RecordMaterialfv(GL_FRONT, GL_SHININESS, kShininess);
          RecordMaterialf(GL_BACK, GL_SHININESS, 3.25f);
          RecordLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
          RecordLightModelfv(GL_LIGHT_MODEL_AMBIENT, kAmbient); }},
    {"point size", [] { glPointSize(2.5f); }, [] { RecordPointSize(2.5f); }},
    // The subset rejects these; the record has them as the program made them.
    {"calls the subset rejects",
     [] { glBegin(GL_POINTS); glRotated(10.0, 0.0, 0.0, 1.0); gluLookAt(1, 2, 3, 4, 5, 6, 7, 8, 9);
          // glRotated and gluLookAt are not allowed between glBegin and glEnd, glMaterialf accepts
          // only GL_SHININESS, and 0x1234 is not a capability.
          glEnd(); glMaterialf(GL_FRONT, GL_AMBIENT, 0.5f); glEnable(0x1234); },
     [] { RecordBegin(GL_POINTS); RecordRotated(10.0, 0.0, 0.0, 1.0);
          RecordLookAt(1, 2, 3, 4, 5, 6, 7, 8, 9); RecordEnd();
          RecordMaterialf(GL_FRONT, GL_AMBIENT, 0.5f); RecordEnable(0x1234); }},
};

struct FrameLine {
    unsigned long calls;
    std::string digest;
};

// Returns the frame lines in file order, so frame n is at index n - 1. A file that cannot be
// opened gives an empty list, which the caller's size check catches.
std::vector<FrameLine> ReadFrames(const std::string& path)
{
    std::vector<FrameLine> frames;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string kind;
        unsigned long number = 0;
        FrameLine frame;
        // The closing "end" line has only one number, so reading the call count fails and the line
        // is skipped. The test on kind keeps out other lines that have four words.
        if (words >> kind >> number >> frame.calls >> frame.digest && kind == "frame") {
            frames.push_back(frame);
        }
    }
    return frames;
}

TEST(CallObserverTest, EachCallToTheSubsetIsRecordedAsTheRecorderWritesIt)
{
    const std::string path = testing::TempDir() + "call_observer_record.txt";
    // Two frames for each case. With exactly this many asked for, the record closes itself after
    // the last case, before the file is read.
    const int frames = 2 * static_cast<int>(std::size(kCases));
    ASSERT_EQ(setenv("DEMOS_CALLS_OUT", path.c_str(), 1), 0);
    ASSERT_EQ(setenv("DEMOS_CALLS_FRAMES", std::to_string(frames).c_str(), 1), 0);
    // Call 1 of frame 1 is the color of the first case on the subset's side. Its straight twin is
    // frame 2, which this setting does not touch.
    ASSERT_EQ(setenv("DEMOS_CALLS_FLIP_RED", "1:1", 1), 0);
    ASSERT_TRUE(StartCallRecord());
    ASSERT_TRUE(RecordingCalls());
    // From here the subset reports its calls to the record. The straight half bypasses the subset,
    // so it is not recorded twice.
    SetGl11CallObserver(ObserveGl11Call);
    SetGl11Output(&kQuietOutput);
    for (const Case& c : kCases) {
        c.throughSubset();
        // Takes the place of the buffer swap that ends a frame in a real program. What it asks to
        // be typed is ignored, as there is no program to type into.
        EndRecordedFrame();
        c.straight();
        EndRecordedFrame();
    }
    // Both settings belong to the subset, not to this test, so they are taken back before anything
    // else can use it.
    SetGl11Output(nullptr);
    SetGl11CallObserver(nullptr);

    std::vector<FrameLine> recorded = ReadFrames(path);
    // Stops the test here if frames are missing, because the loop below indexes two for each case.
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        // Case i wrote its subset frame first and its straight frame second: case 1 is at indexes
        // 2 and 3, which are frames 3 and 4.
        const FrameLine& observed = recorded[2 * i];
        const FrameLine& expected = recorded[2 * i + 1];
        // Two empty frames would have equal counts and digests, so a case that recorded nothing
        // must not pass as a match.
        EXPECT_GT(expected.calls, 0u) << kCases[i].name;
        EXPECT_EQ(observed.calls, expected.calls) << kCases[i].name;
        EXPECT_EQ(observed.digest, expected.digest) << kCases[i].name;
    }
    std::remove(path.c_str());
}

} // namespace
