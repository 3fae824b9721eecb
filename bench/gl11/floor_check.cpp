/*
 * Supplies the drawing end that the timed frames use and proves the floor equal to the subset
 * before it is timed. CheckedFloorFrame draws one frame into a second drawing end that copies the
 * vertices and facing flags into file-level vectors. It then runs the floor on the same cloud and
 * matrices and compares the two.
 */
#include "floor_check.h"

#include "gl11_state.h"
#include "point_cloud.h"
#include "scene_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

float checksum = 0.0f;

float Sum(const Gl11Vertex* vertices, int count)
{
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        sum += static_cast<float>(vertices[i].clip[0]) + vertices[i].front[0] +
               vertices[i].back[0];
    }
    return sum;
}

namespace {

void ReadClear(bool, bool) {}

void ReadPrimitive(const Gl11Primitive& p)
{
    checksum += Sum(p.vertices, p.count);
}

// The subset's cloud of one frame, kept for the floor's check.
std::vector<Gl11Vertex> keptVertices;
std::vector<unsigned char> keptFacing;

void KeepPrimitive(const Gl11Primitive& p)
{
    // Each primitive replaces the one before, so the check relies on the frame drawing its cloud
    // as a single primitive.
    keptVertices.assign(p.vertices, p.vertices + p.count);
    // Cleared first so that a strip's flags do not outlive it when the next primitive has none.
    keptFacing.clear();
    if (p.frontFacing) {
        keptFacing.assign(p.frontFacing, p.frontFacing + p.count - 2);
    }
}

const Gl11Output kKeepingOutput = {ReadClear, KeepPrimitive};

bool SameVertex(const Gl11Vertex& a, const Gl11Vertex& b)
{
    // Compares bytes, not values: 0.0 and -0.0 count as different.
    return std::memcmp(a.clip, b.clip, sizeof a.clip) == 0 &&
           std::memcmp(a.front, b.front, sizeof a.front) == 0 &&
           std::memcmp(a.back, b.back, sizeof a.back) == 0;
}

void CheckFloorAgainstSubset(const FloorFrame& frame, const std::vector<Gl11Vertex>& floor,
                             const std::vector<unsigned char>& facing, int mode)
{
    bool same = keptVertices.size() == floor.size();
    // Stops at the first differing vertex, so one line is printed rather than thousands; unequal
    // sizes skip the loop.
    for (std::size_t i = 0; same && i < floor.size(); ++i) {
        if (!SameVertex(keptVertices[i], floor[i])) {
            const Gl11Vertex& a = keptVertices[i];
            const Gl11Vertex& b = floor[i];
            std::fprintf(stderr,
                         "mode %d vertex %zu: subset clip (%.17g, %.17g) rgb (%.9g, %.9g, %.9g)"
                         " back (%.9g, %.9g, %.9g), floor clip (%.17g, %.17g)"
                         " rgb (%.9g, %.9g, %.9g) back (%.9g, %.9g, %.9g)\n",
                         mode, i, a.clip[0], a.clip[1], a.front[0], a.front[1], a.front[2],
                         a.back[0], a.back[1], a.back[2], b.clip[0], b.clip[1], b.front[0],
                         b.front[1], b.front[2], b.back[0], b.back[1], b.back[2]);
            same = false;
        }
    }
    // RunFloor leaves facing untouched for a single face, so only strips are compared. The flags
    // must be equal as numbers, not merely both nonzero.
    if (frame.bothFaces && keptFacing != facing) {
        std::fprintf(stderr, "mode %d: the triangles' facing differs\n", mode);
        same = false;
    }
    if (!same) {
        std::fprintf(stderr, "the arithmetic floor does not compute what the subset does\n");
        std::exit(1);
    }
}

} // namespace

const Gl11Output kReadingOutput = {ReadClear, ReadPrimitive};

FloorFrame CheckedFloorFrame(int mode)
{
    ResetGl11State();
    SetGl11Output(&kKeepingOutput);
    drawMode = mode;
    RenderFrame();
    SetGl11Output(nullptr);
    // Must follow RenderFrame, since the matrices are the ones that frame leaves in the state;
    // only mode 2, the triangle strip, lights both faces.
    FloorFrame frame = MakeFloorFrame(Gl11ModelView(), Gl11Projection(), mode == 2);
    std::vector<Gl11Vertex> vertices(kPointCount);
    std::vector<unsigned char> facing(kPointCount - 2);
    RunFloor(frame, cloudPos, cloudColor, vertices.data(), facing.data());
    CheckFloorAgainstSubset(frame, vertices, facing, mode);
    return frame;
}
