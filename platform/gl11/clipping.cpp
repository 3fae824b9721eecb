// Clipping to OpenGL's clip volume, -w <= x, y, z <= w, in homogeneous
// coordinates, with the colours carried along at the same fraction.
#include "gl11_pipeline.h"

namespace {

const int kPlanes = 6;

// How far inside plane p the point is: negative outside.
double Inside(const double clip[4], int plane)
{
    // Planes go in pairs, x then y then z, the even one testing -w <= c and the odd one c <= w;
    // plane 3 is therefore y <= w.
    double w = clip[3];
    double c = clip[plane / 2];
    return (plane % 2 == 0) ? w + c : w - c;
}

Gl11Vertex Between(const Gl11Vertex& a, const Gl11Vertex& b, double t)
{
    Gl11Vertex v;
    for (int i = 0; i < 4; ++i) {
        v.clip[i] = a.clip[i] + t * (b.clip[i] - a.clip[i]);
        v.front[i] = static_cast<float>(a.front[i] + t * (b.front[i] - a.front[i]));
        v.back[i] = static_cast<float>(a.back[i] + t * (b.back[i] - a.back[i]));
    }
    return v;
}

} // namespace

// Narrows the fraction range [enter, leave] of the line from a to b plane by plane; false means
// nothing is left to draw, and out is then not written.
bool ClipSegment(const Gl11Vertex& a, const Gl11Vertex& b, Gl11Vertex out[2])
{
    double enter = 0.0;
    double leave = 1.0;
    for (int plane = 0; plane < kPlanes; ++plane) {
        double da = Inside(a.clip, plane);
        double db = Inside(b.clip, plane);
        if (da < 0.0 && db < 0.0) {
            return false;
        }
        if (da < 0.0) {
            // The distance is linear along the segment, so da = -1 and db = 3 cross zero at t =
            // 0.25. The latest entry and the earliest exit win.
            double t = da / (da - db);
            enter = t > enter ? t : enter;
        } else if (db < 0.0) {
            double t = da / (da - db);
            leave = t < leave ? t : leave;
        }
    }
    // A segment can pass a corner of the volume without lying wholly outside any one plane.
    if (enter > leave) {
        return false;
    }
    out[0] = enter > 0.0 ? Between(a, b, enter) : a;
    out[1] = leave < 1.0 ? Between(a, b, leave) : b;
    return true;
}

// Cuts the polygon by one plane after another, each pass reading the previous result from the
// other work buffer. Returns 0 or the vertex count of a polygon in the input's winding order; out
// needs room for kGl11MaxClippedVertices.
int ClipTriangle(const Gl11Vertex in[3], Gl11Vertex out[kGl11MaxClippedVertices])
{
    // Each plane can add at most one vertex: 3 + 6 = 9.
    Gl11Vertex work[2][kGl11MaxClippedVertices];
    int count = 3;
    for (int i = 0; i < 3; ++i) {
        work[0][i] = in[i];
    }
    int from = 0;
    for (int plane = 0; plane < kPlanes && count > 0; ++plane) {
        const Gl11Vertex* src = work[from];
        Gl11Vertex* dst = work[1 - from];
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Gl11Vertex& a = src[i];
            const Gl11Vertex& b = src[(i + 1) % count];
            double da = Inside(a.clip, plane);
            double db = Inside(b.clip, plane);
            if (da >= 0.0) {
                dst[kept++] = a;
            }
            // The edge changes sides, so da and db differ and the division is defined. A point
            // exactly on the plane counts as inside.
            if ((da >= 0.0) != (db >= 0.0)) {
                dst[kept++] = Between(a, b, da / (da - db));
            }
        }
        count = kept;
        from = 1 - from;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = work[from][i];
    }
    return count < 3 ? 0 : count;
}
