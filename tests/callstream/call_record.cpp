// The call record's lines, digests and settings (see call_record.h).
#include "call_record.h"
#include "key_steps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The 64-bit FNV-1a starting value and prime. RecordCall xors each byte in before it multiplies,
// and the product wraps modulo 2^64.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// OpenGL 1.1's parameter names that carry more than one value.
constexpr unsigned kGlAmbient = 0x1200;
constexpr unsigned kGlDiffuse = 0x1201;
constexpr unsigned kGlSpecular = 0x1202;
constexpr unsigned kGlPosition = 0x1203;
constexpr unsigned kGlSpotDirection = 0x1204;
constexpr unsigned kGlEmission = 0x1600;
constexpr unsigned kGlAmbientAndDiffuse = 0x1602;
constexpr unsigned kGlColorIndexes = 0x1603;
constexpr unsigned kGlLightModelAmbient = 0x0B53;

constexpr int kMaxKeySteps = 32;
constexpr std::size_t kMaxStepCharacters = 15;

// One entry of DEMOS_CALLS_KEYS: the characters EndRecordedFrame hands back when the given frame
// ends. The extra byte holds the terminator.
struct KeyStep {
    unsigned long frame;
    char characters[kMaxStepCharacters + 1];
};

// Null while nothing is recorded; RecordingCalls tests it, and StartCallRecord does nothing more
// once it is set.
std::FILE* record = nullptr;
// 0 means no limit.
unsigned long lastFrame = 0;
// Frames count from 1, so the 0 left here when the setting is absent matches no frame and no call
// is printed in full.
unsigned long shownFrame = 0;
unsigned long flipFrame = 0;
unsigned long flipCall = 0;
KeyStep keySteps[kMaxKeySteps];
int keyStepCount = 0;

unsigned long frame = 1;
// Calls recorded so far in this frame, which is also the zero-based index of the next one.
unsigned long frameCalls = 0;
std::uint64_t frameDigest = kFnvOffset;

// Appends at line.length and keeps the text terminated. What does not fit is dropped without a
// sign, and the digest then covers only the cut line.
void AddText(CallLine& line, const char* text)
{
    while (*text && line.length < static_cast<int>(sizeof(line.text)) - 1) {
        line.text[line.length++] = *text++;
    }
    line.text[line.length] = '\0';
}

// Writes a fixed number of digits, highest first, with leading zeros: 0x1200 in 8 digits after "
// e:" gives " e:00001200". The longest use, a three-character prefix with 16 digits and the
// terminator, takes 20 of the 24 bytes.
void AddHex(CallLine& line, const char* prefix, std::uint64_t value, int digits)
{
    static const char kDigits[] = "0123456789abcdef";
    char text[24];
    int n = 0;
    for (const char* p = prefix; *p; ++p) {
        text[n++] = *p;
    }
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text[n++] = kDigits[(value >> shift) & 0xF];
    }
    text[n] = '\0';
    AddText(line, text);
}

// An unset variable succeeds and leaves value as it was, so the defaults above stand. Text with no
// digits, or with anything after them, such as "12a", fails.
bool ReadCount(const char* name, unsigned long& value)
{
    const char* text = std::getenv(name);
    if (!text) {
        return true;
    }
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0') {
        std::fprintf(stderr, "call record: %s=%s is not a frame number\n", name, text);
        return false;
    }
    return true;
}

void Record(const char* entry)
{
    CallLine line;
    BeginCallLine(line, entry);
    RecordCall(line);
}

void AddFloats(CallLine& line, const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        AddFloat(line, values[i]);
    }
}

} // namespace

// Has to come before any Add routine on the line, since those append at the length set to zero
// here.
void BeginCallLine(CallLine& line, const char* entry)
{
    line.length = 0;
    line.text[0] = '\0';
    AddText(line, entry);
}

void AddEnum(CallLine& line, unsigned value)
{
    AddHex(line, " e:", value, 8);
}

void AddInt(CallLine& line, int value)
{
    // The longest text, " i:-2147483648", takes 15 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof(text), " i:%d", value);
    AddText(line, text);
}

// Writes the bit pattern instead of a decimal, so values that would print alike stay distinct:
// 1.0f gives " f:3f800000", and -0.0f differs from 0.0f.
void AddFloat(CallLine& line, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    AddHex(line, " f:", bits, 8);
}

void AddDouble(CallLine& line, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    AddHex(line, " d:", bits, 16);
}

// How many floats may be read from the caller's array. SetupLighting's spot direction has only
// three, so a count of four there would read past its end.
int LightValueCount(unsigned pname)
{
    switch (pname) {
    case kGlAmbient:
    case kGlDiffuse:
    case kGlSpecular:
    case kGlPosition:
        return 4;
    case kGlSpotDirection:
        return 3;
    default:
        return 1;
    }
}

int MaterialValueCount(unsigned pname)
{
    switch (pname) {
    case kGlAmbient:
    case kGlDiffuse:
    case kGlSpecular:
    case kGlEmission:
    case kGlAmbientAndDiffuse:
        return 4;
    case kGlColorIndexes:
        return 3;
    default:
        return 1;
    }
}

int LightModelValueCount(unsigned pname)
{
    return pname == kGlLightModelAmbient ? 4 : 1;
}

// With no DEMOS_CALLS_OUT this succeeds and recording stays off. Every setting is checked before
// the file is opened, so a bad one fails without emptying an earlier record.
bool StartCallRecord()
{
    const char* path = std::getenv("DEMOS_CALLS_OUT");
    if (!path || record) {
        return true;
    }
    const char* keys = std::getenv("DEMOS_CALLS_KEYS");
    if (!ReadCount("DEMOS_CALLS_FRAMES", lastFrame) || !ReadCount("DEMOS_CALLS_SHOW", shownFrame)) {
        return false;
    }
    if (keys && !ParseKeySteps(keys, KeyStepRule::kFrameAndCharacters, keySteps, keyStepCount)) {
        std::fprintf(stderr, "call record: cannot read DEMOS_CALLS_KEYS=%s\n", keys);
        return false;
    }
    const char* flip = std::getenv("DEMOS_CALLS_FLIP_RED");
    char rest = '\0';
    // The %c catches trailing text: "3:120" converts two items and passes, "3:120x" converts three
    // and is refused. Frame 0 is refused because frames start at 1, while call 0 is valid.
    if (flip && (std::sscanf(flip, "%lu:%lu%c", &flipFrame, &flipCall, &rest) != 2 ||
                 flipFrame == 0)) {
        std::fprintf(stderr, "call record: cannot read DEMOS_CALLS_FLIP_RED=%s\n", flip);
        return false;
    }
    record = std::strcmp(path, "-") == 0 ? stdout : std::fopen(path, "w");
    if (!record) {
        std::fprintf(stderr, "call record: cannot write %s\n", path);
        return false;
    }
    return true;
}

bool RecordingCalls()
{
    return record != nullptr && (lastFrame == 0 || frame <= lastFrame);
}

void RecordCall(const CallLine& line)
{
    if (!RecordingCalls()) {
        return;
    }
    for (int i = 0; i < line.length; ++i) {
        frameDigest = (frameDigest ^ static_cast<unsigned char>(line.text[i])) * kFnvPrime;
    }
    // The line end is hashed too, so moving text from one call to the next changes the digest.
    frameDigest = (frameDigest ^ '\n') * kFnvPrime;
    // Printed before the count goes up, so the first call shows index 0, the same numbering
    // DEMOS_CALLS_FLIP_RED uses.
    if (frame == shownFrame) {
        std::fprintf(record, "call %lu %lu %s\n", frame, frameCalls, line.text);
    }
    ++frameCalls;
}

// Returns red unchanged except at the chosen frame and call. It must be asked just before that
// call is recorded, while frameCalls is still the call's own index.
double RedToRecord(double red)
{
    if (frame == flipFrame && frameCalls == flipCall) {
        std::uint64_t bits;
        std::memcpy(&bits, &red, sizeof(bits));
        // Flips the lowest bit of the fraction: 1.0 goes from 3ff0000000000000 to
        // 3ff0000000000001.
        bits ^= 1;
        std::memcpy(&red, &bits, sizeof(bits));
    }
    return red;
}

FrameEnd EndRecordedFrame()
{
    FrameEnd end = {"", false};
    if (!RecordingCalls()) {
        return end;
    }
    std::fprintf(record, "frame %lu %lu %016llx\n", frame, frameCalls,
                 static_cast<unsigned long long>(frameDigest));
    // The search runs to the end, so if two steps name the same frame the later one wins.
    for (int i = 0; i < keyStepCount; ++i) {
        if (keySteps[i].frame == frame) {
            end.characters = keySteps[i].characters;
        }
    }
    // Never true when lastFrame is 0, as frame is at least 1.
    end.last = frame == lastFrame;
    if (end.last) {
        std::fprintf(record, "end %lu\n", frame);
    }
    // Flushed every frame: a program that dies leaves every frame it
    // finished in the record.
    std::fflush(record);
    // Moved on only after the lines and key steps have used the old number. Past the last frame
    // this makes RecordingCalls false, so later calls are ignored.
    ++frame;
    frameCalls = 0;
    frameDigest = kFnvOffset;
    return end;
}

// Once EndRecordedFrame has run this is already the next frame's number; with no record open it
// stays 1.
unsigned long RecordedFrame()
{
    return frame;
}

void RecordMatrixMode(unsigned mode)
{
    CallLine line;
    BeginCallLine(line, "glMatrixMode");
    AddEnum(line, mode);
    RecordCall(line);
}

void RecordLoadIdentity()
{
    Record("glLoadIdentity");
}

void RecordOrtho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    CallLine line;
    BeginCallLine(line, "glOrtho");
    const double values[] = {left, right, bottom, top, zNear, zFar};
    for (double value : values) {
        AddDouble(line, value);
    }
    RecordCall(line);
}

void RecordRotated(double angle, double x, double y, double z)
{
    CallLine line;
    BeginCallLine(line, "glRotated");
    AddDouble(line, angle);
    AddDouble(line, x);
    AddDouble(line, y);
    AddDouble(line, z);
    RecordCall(line);
}

// The mask is a set of bits but is written like an enum: colour and depth together give "
// e:00004100".
void RecordClear(unsigned mask)
{
    CallLine line;
    BeginCallLine(line, "glClear");
    AddEnum(line, mask);
    RecordCall(line);
}

void RecordEnable(unsigned cap)
{
    CallLine line;
    BeginCallLine(line, "glEnable");
    AddEnum(line, cap);
    RecordCall(line);
}

// params must hold as many floats as LightValueCount gives for pname.
void RecordLightfv(unsigned light, unsigned pname, const float* params)
{
    CallLine line;
    BeginCallLine(line, "glLightfv");
    AddEnum(line, light);
    AddEnum(line, pname);
    AddFloats(line, params, LightValueCount(pname));
    RecordCall(line);
}

void RecordMaterialfv(unsigned face, unsigned pname, const float* params)
{
    CallLine line;
    BeginCallLine(line, "glMaterialfv");
    AddEnum(line, face);
    AddEnum(line, pname);
    AddFloats(line, params, MaterialValueCount(pname));
    RecordCall(line);
}

void RecordMaterialf(unsigned face, unsigned pname, float param)
{
    CallLine line;
    BeginCallLine(line, "glMaterialf");
    AddEnum(line, face);
    AddEnum(line, pname);
    AddFloat(line, param);
    RecordCall(line);
}

void RecordLightModeli(unsigned pname, int param)
{
    CallLine line;
    BeginCallLine(line, "glLightModeli");
    AddEnum(line, pname);
    AddInt(line, param);
    RecordCall(line);
}

// For SetupLighting's ambient this writes four floats, the alpha of -1 appearing as f:bf800000.
void RecordLightModelfv(unsigned pname, const float* params)
{
    CallLine line;
    BeginCallLine(line, "glLightModelfv");
    AddEnum(line, pname);
    AddFloats(line, params, LightModelValueCount(pname));
    RecordCall(line);
}

void RecordPointSize(float size)
{
    CallLine line;
    BeginCallLine(line, "glPointSize");
    AddFloat(line, size);
    RecordCall(line);
}

void RecordBegin(unsigned mode)
{
    CallLine line;
    BeginCallLine(line, "glBegin");
    AddEnum(line, mode);
    RecordCall(line);
}

void RecordEnd()
{
    Record("glEnd");
}

// Records red as given; a caller that wants the DEMOS_CALLS_FLIP_RED change must pass it through
// RedToRecord first.
void RecordColor3d(double red, double green, double blue)
{
    CallLine line;
    BeginCallLine(line, "glColor3d");
    AddDouble(line, red);
    AddDouble(line, green);
    AddDouble(line, blue);
    RecordCall(line);
}

void RecordVertex3d(double x, double y, double z)
{
    CallLine line;
    BeginCallLine(line, "glVertex3d");
    AddDouble(line, x);
    AddDouble(line, y);
    AddDouble(line, z);
    RecordCall(line);
}

void RecordPerspective(double fovy, double aspect, double zNear, double zFar)
{
    CallLine line;
    BeginCallLine(line, "gluPerspective");
    AddDouble(line, fovy);
    AddDouble(line, aspect);
    AddDouble(line, zNear);
    AddDouble(line, zFar);
    RecordCall(line);
}

// The longest line here: 9 characters of name and nine doubles of 19 each make 180, so CallLine's
// text needs at least 181 bytes or AddText cuts the up vector.
void RecordLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
                  double centerZ, double upX, double upY, double upZ)
{
    CallLine line;
    BeginCallLine(line, "gluLookAt");
    const double values[] = {eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ};
    for (double value : values) {
        AddDouble(line, value);
    }
    RecordCall(line);
}
