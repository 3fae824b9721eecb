// The record of the OpenGL and GLU calls a program makes, frame by frame,
// written the same way by every recorder (a preload on Linux, stand-in DLLs
// under Wine, the OpenGL subset's observer in the browser), so that the
// records of one program built for different targets can be compared.
//
// Each call becomes one line: the entry point's name, then each argument as
// a typed token, in order:
//   e:<hex>    an enum or bitfield       i:<decimal>  an integer
//   f:<8 hex>  a float's bits            d:<16 hex>   a double's bits
// Array arguments are written value by value, as many as the parameter
// name says. Two lines are equal exactly when the calls are, bit for bit.
//
// The record is a text file, one line per frame:
//   frame <n> <calls> <digest>   digest: FNV-1a 64 of the frame's lines,
//                                each ended by '\n', as 16 hex digits
// preceded, for the frame chosen to be shown in full, by its lines:
//   call <n> <index> <line>
// and ended by "end <frames>" once the last frame is recorded.
//
// The recorder is driven by the environment:
//   DEMOS_CALLS_OUT=<path>       where the record goes ("-" for standard
//                                output); without it nothing is recorded
//   DEMOS_CALLS_FRAMES=<n>       the frames to record; after the n-th the
//                                recorder asks for Escape
//   DEMOS_CALLS_KEYS=50:q,90:aw  characters to type after a frame's swap,
//                                so the program takes them before its next
//   DEMOS_CALLS_SHOW=<n>         the frame whose lines are written in full
//   DEMOS_CALLS_FLIP_RED=<n>:<c> the glColor3d that is call c (from 0) of
//                                frame n gets the last bit of its red
//                                flipped (RedToRecord): the check's own
//                                proof that one bit is seen and named
// A frame ends where the program presents it (its buffer swap).
#pragma once

#include <cstddef>
#include <cstdint>

// One call's line, built in place: no allocation, so a recorder may use it
// from any call of the program.
struct CallLine {
    char text[256];
    int length;
};

void BeginCallLine(CallLine& line, const char* entry);
void AddEnum(CallLine& line, unsigned value);
void AddInt(CallLine& line, int value);
void AddFloat(CallLine& line, float value);
void AddDouble(CallLine& line, double value);

// How many values the array argument of glLightfv, glMaterialfv and
// glLightModelfv carries for the parameter name (OpenGL 1.1's table).
int LightValueCount(unsigned pname);
int MaterialValueCount(unsigned pname);
int LightModelValueCount(unsigned pname);

// Reads the settings; false (with the reason on standard error) when they
// are malformed or the record cannot be opened. Without DEMOS_CALLS_OUT it
// returns true and records nothing.
bool StartCallRecord();
bool RecordingCalls();

// Adds one call to the frame being recorded.
void RecordCall(const CallLine& line);

// The red of the glColor3d about to be recorded: as given, or with its last
// bit flipped where DEMOS_CALLS_FLIP_RED names this call. A recorder records
// and passes on what this returns, as if the program had computed it.
double RedToRecord(double red);

// What the recorder asks of the program once a frame has been presented.
struct FrameEnd {
    const char* characters;  // to type now, in order; empty for none
    bool last;               // the last frame recorded: press Escape now
};

// Closes the frame being recorded: writes its line (and its calls, if it is
// the one shown in full) and says what to type before the next one.
FrameEnd EndRecordedFrame();

// The frame being recorded, counted from 1.
unsigned long RecordedFrame();

// The typed calls of the programs. Each recorder calls these with the
// arguments as the program passed them.
void RecordMatrixMode(unsigned mode);
void RecordLoadIdentity();
void RecordOrtho(double left, double right, double bottom, double top, double zNear,
                 double zFar);
void RecordRotated(double angle, double x, double y, double z);
void RecordClear(unsigned mask);
void RecordEnable(unsigned cap);
void RecordLightfv(unsigned light, unsigned pname, const float* params);
void RecordMaterialfv(unsigned face, unsigned pname, const float* params);
void RecordMaterialf(unsigned face, unsigned pname, float param);
void RecordLightModeli(unsigned pname, int param);
void RecordLightModelfv(unsigned pname, const float* params);
void RecordPointSize(float size);
void RecordBegin(unsigned mode);
void RecordEnd();
void RecordColor3d(double red, double green, double blue);
void RecordVertex3d(double x, double y, double z);
void RecordPerspective(double fovy, double aspect, double zNear, double zFar);
void RecordLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
                  double centerZ, double upX, double upY, double upZ);
