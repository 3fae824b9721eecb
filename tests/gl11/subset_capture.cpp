/*
 * Collects what the subset draws and turns it into pieces that can be set beside OpenGL's
 * feedback. While a SubsetCapture lives, the subset's output goes to two callbacks that add to
 * file-level storage, which the accessors read. CutIntoPieces then splits each kept primitive into
 * points, segments or triangles, projecting vertices through ToWindow. Construct the capture
 * before making or replaying calls, since its constructor empties the storage and resets the
 * subset's state.
 */
#include "subset_capture.h"

#include "gl_test_context.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

const double kThinTriangle = 1e-4;

namespace {

// One recorded call made again, to our subset.
void ReplayOne(const Gl11Call& c)
{
#include "replay_call.inc"
}

// Shared by all SubsetCapture objects, because the output callbacks carry no object pointer:
// constructing a second one empties what the first has kept.
std::vector<CapturedPrimitive> captured;
int colourClears = 0;
int depthClears = 0;

void KeepClear(bool colour, bool depth)
{
    colourClears += colour ? 1 : 0;
    depthClears += depth ? 1 : 0;
}

void KeepPrimitive(const Gl11Primitive& p)
{
    CapturedPrimitive kept;
    kept.mode = p.mode;
    kept.vertices.assign(p.vertices, p.vertices + p.count);
    // One flag per triangle of a strip, so 5 vertices bring 3 flags. With a null pointer the kept
    // list stays empty.
    if (p.frontFacing) {
        kept.frontFacing.assign(p.frontFacing, p.frontFacing + (p.count - 2));
    }
    kept.pointSize = p.pointSize;
    captured.push_back(kept);
}

const Gl11Output kCaptureOutput = {KeepClear, KeepPrimitive};

// The viewport: the test context's whole window, which Mesa draws into
// (gl_test_context) and our subset's drawing end covers as WebGL does.
const double kViewport[4] = {0.0, 0.0, double(kGlTestWidth), double(kGlTestHeight)};

// Window coordinates of clip coordinates through the viewport and the
// default depth range [0, 1]: x, y in pixels from the lower left, z in 0..1.
void WindowCoords(const double clip[4], double window[3])
{
    double x = clip[0] / clip[3];
    double y = clip[1] / clip[3];
    double z = clip[2] / clip[3];
    // Clip (1, 0, 0, 2) divides to (0.5, 0, 0), which lands at three quarters of the width, half
    // the height and depth 0.5.
    window[0] = kViewport[0] + (x + 1.0) * 0.5 * kViewport[2];
    window[1] = kViewport[1] + (y + 1.0) * 0.5 * kViewport[3];
    window[2] = (z + 1.0) * 0.5;
}

bool Inside(const Gl11Vertex& v)
{
    double w = v.clip[3];
    for (int i = 0; i < 3; ++i) {
        // Compares against w without dividing, and is written as a negation so that a NaN
        // coordinate counts as outside.
        if (!(v.clip[i] >= -w && v.clip[i] <= w)) {
            return false;
        }
    }
    // A vertex with all four coordinates zero passes the loop; this rejects it.
    return w > 0.0;
}

// The sine of the angle at the first corner, from window coordinates.
double TurnSine(const std::vector<WindowVertex>& v)
{
    double ux = v[1].window[0] - v[0].window[0], uy = v[1].window[1] - v[0].window[1];
    double wx = v[2].window[0] - v[0].window[0], wy = v[2].window[1] - v[0].window[1];
    double lengths = std::sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy));
    // Coinciding corners give 0, which counts as thin. Corners (0,0), (10,0), (10,0.0005) give
    // 0.005 / 100 = 5e-5, also below kThinTriangle.
    return lengths == 0.0 ? 0.0 : (ux * wy - uy * wx) / lengths;
}

SubsetPiece Piece(FeedbackKind kind, const CapturedPrimitive& p, int first, int count, bool back)
{
    SubsetPiece piece;
    piece.kind = kind;
    piece.inside = true;
    for (int i = first; i < first + count; ++i) {
        piece.vertices.push_back(ToWindow(p.vertices[i], back));
        piece.otherFace.push_back(ToWindow(p.vertices[i], !back));
        piece.inside = piece.inside && Inside(p.vertices[i]);
    }
    // The kind is tested first because TurnSine reads three vertices, which points and segments
    // lack.
    piece.faceUndecided = kind == kFeedbackPolygon && std::fabs(TurnSine(piece.vertices)) < kThinTriangle;
    return piece;
}

} // namespace

WindowVertex ToWindow(const Gl11Vertex& v, bool back)
{
    WindowVertex out;
    WindowCoords(v.clip, out.window);
    for (int i = 0; i < 4; ++i) {
        out.colour[i] = back ? v.back[i] : v.front[i];
    }
    return out;
}

SubsetCapture::SubsetCapture()
{
    captured.clear();
    colourClears = 0;
    depthClears = 0;
    ResetGl11State();
    SetGl11Output(&kCaptureOutput);
}

SubsetCapture::~SubsetCapture()
{
    // Only detaches the callbacks; the kept primitives and counts stay until the next
    // construction.
    SetGl11Output(nullptr);
}

const std::vector<CapturedPrimitive>& SubsetCapture::Primitives() const
{
    return captured;
}

int SubsetCapture::ColourClears() const
{
    return colourClears;
}

int SubsetCapture::DepthClears() const
{
    return depthClears;
}

void ReplayIntoSubset(const std::vector<Gl11Call>& calls)
{
    for (const Gl11Call& call : calls) {
        ReplayOne(call);
    }
}

std::vector<SubsetPiece> CutIntoPieces(const std::vector<CapturedPrimitive>& primitives)
{
    std::vector<SubsetPiece> pieces;
    for (const CapturedPrimitive& p : primitives) {
        int count = static_cast<int>(p.vertices.size());
        if (p.mode == GL_POINTS) {
            for (int i = 0; i < count; ++i) {
                pieces.push_back(Piece(kFeedbackPoint, p, i, 1, false));
            }
        } else if (p.mode == GL_LINE_STRIP) {
            for (int i = 0; i + 1 < count; ++i) {
                pieces.push_back(Piece(kFeedbackLine, p, i, 2, false));
            }
        } else if (p.mode == GL_TRIANGLE_STRIP) {
            for (int i = 0; i + 2 < count; ++i) {
                // A strip of 5 vertices yields 0-1-2, 1-2-3 and 2-3-4. Alternate triangles wind
                // the other way in this order, so the face comes from the recorded flag, not from
                // the vertex order.
                pieces.push_back(Piece(kFeedbackPolygon, p, i, 3, p.frontFacing[i] == 0));
            }
        }
    }
    return pieces;
}
