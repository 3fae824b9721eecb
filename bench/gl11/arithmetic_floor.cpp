/*
 * Computes one frame's clip positions, face colours and triangle facing for the whole cloud.
 * MakeFloorFrame works out once what the vertices share, and RunFloor then sends each point
 * through TransformAndLight, which needs the eye-space position for the light before it can colour
 * a face. Facing comes last, from the clip coordinates already stored. The results are compared
 * bit for bit with the subset's, so regrouping a sum or merging the two matrices can break the
 * match through rounding alone.
 */
#include "arithmetic_floor.h"

#include <cmath>

namespace {

// out = m * v, m column-major.
void Multiply(const double m[16], const double v[4], double out[4])
{
    // Each row reads all of v after earlier rows are written, so out must not be the same array as
    // v.
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    }
}

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Normalise(double v[3])
{
    double length = std::sqrt(Dot(v, v));
    // A zero vector stays zero instead of turning into NaN; this happens when a vertex sits
    // exactly on the light.
    if (length != 0.0) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

float Clamped(double value)
{
    return static_cast<float>(value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value));
}

// (0, 0, 1) carried by the inverse transpose of the model-view's upper
// 3 x 3: the third row of its inverse, the cofactors over the determinant.
void EyeNormal(const double m[16], double normal[3])
{
    // Column-major lookup: a(1, 2) reads m[9].
    auto a = [m](int row, int col) { return m[col * 4 + row]; };
    double c0 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    double c1 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    double c2 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    double det = a(0, 0) * c0 + a(0, 1) * c1 + a(0, 2) * c2;
    normal[0] = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det;
    normal[1] = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) / det;
    normal[2] = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det;
}

// One face's colour: the colour as ambient and diffuse, the light's three
// terms, the specular only where the face is turned to the light.
void LightFace(const FloorFrame& f, const FloorMaterial& material, const double normal[3],
               const double toLight[3], const double colour[3], float out[4])
{
    double diffuse = Dot(normal, toLight);
    double specular = 0.0;
    if (diffuse > 0.0) {
        // The viewer's direction is taken as (0, 0, 1) for every vertex, so the half vector is the
        // light direction plus one in z.
        double half[3] = {toLight[0], toLight[1], toLight[2] + 1.0};
        Normalise(half);
        double shine = Dot(normal, half);
        specular = shine > 0.0 ? std::pow(shine, material.shininess) : 0.0;
    } else {
        diffuse = 0.0;
    }
    for (int i = 0; i < 3; ++i) {
        // With the model ambient at 1.5, a colour of 0.2 already gets 0.3 without the light, and
        // one of 0.8 reaches 1.2 and is clamped to 1.
        out[i] = Clamped(colour[i] * f.modelAmbient[i] +
                         (colour[i] * f.lightAmbient[i] + diffuse * colour[i] * f.lightDiffuse[i] +
                          specular * material.specular[i] * f.lightSpecular[i]));
    }
    out[3] = 1.0f;
}

void TransformAndLight(const FloorFrame& f, const double object[4], const double colour[3],
                       Gl11Vertex& out)
{
    double eye[4];
    Multiply(f.modelView, object, eye);
    Multiply(f.projection, eye, out.clip);
    double toLight[3] = {f.lightPosition[0] - eye[0], f.lightPosition[1] - eye[1],
                         f.lightPosition[2] - eye[2]};
    Normalise(toLight);
    LightFace(f, f.front, f.normal, toLight, colour, out.front);
    if (f.bothFaces) {
        const double flipped[3] = {-f.normal[0], -f.normal[1], -f.normal[2]};
        LightFace(f, f.back, flipped, toLight, colour, out.back);
    } else {
        // SameVertex and Sum read the back colour in every mode, so it must be filled here too.
        for (int i = 0; i < 4; ++i) {
            out.back[i] = out.front[i];
        }
    }
}

// The sign of the triangle's area in window space, from its clip
// coordinates' rows (x, y, w).
bool Counterclockwise(const double a[4], const double b[4], const double c[4])
{
    // This is the determinant of the three (x, y, w) rows, which avoids dividing by w; index 2, z,
    // plays no part. With w = 1, (0, 0), (1, 0), (0, 1) gives 1, so true; a triangle without area
    // gives 0, so false.
    return a[0] * (b[1] * c[3] - b[3] * c[1]) - a[1] * (b[0] * c[3] - b[3] * c[0]) +
               a[3] * (b[0] * c[1] - b[1] * c[0]) >
           0.0;
}

} // namespace

FloorFrame MakeFloorFrame(const double modelView[16], const double projection[16],
                          bool bothFaces)
{
    FloorFrame f = {};
    for (int i = 0; i < 16; ++i) {
        f.modelView[i] = modelView[i];
        f.projection[i] = projection[i];
    }
    EyeNormal(modelView, f.normal);
    const double light[4] = {0.0, 20.0, 0.0, 1.0};
    double lightEye[4];
    Multiply(modelView, light, lightEye);
    for (int i = 0; i < 3; ++i) {
        f.lightPosition[i] = lightEye[i];
        f.lightAmbient[i] = 0.0;  // OpenGL's light 0: no ambient, white
        f.lightDiffuse[i] = 1.0;  // diffuse and specular
        f.lightSpecular[i] = 1.0;
        f.modelAmbient[i] = 1.5;
        f.front.specular[i] = 1.0;
        f.back.specular[i] = 0.0;  // the back material is left as it starts
    }
    f.front.shininess = 128.0;
    // A power of zero makes the specular factor 1, but the black back specular cancels it.
    f.back.shininess = 0.0;
    f.bothFaces = bothFaces;
    return f;
}

void RunFloor(const FloorFrame& frame, const CloudPositions& positions,
              const CloudColors& colours, Gl11Vertex* out, unsigned char* facing)
{
    for (int i = 0; i < kPointCount; ++i) {
        const double object[4] = {positions.x[i], positions.y[i], positions.z[i], 1.0};
        const double colour[3] = {0.2 + colours.r[i], 0.2 + colours.g[i], 0.2 + colours.b[i]};
        TransformAndLight(frame, object, colour, out[i]);
    }
    if (!frame.bothFaces) {
        return;
    }
    // Runs after the vertex loop because triangle i needs vertex i + 2. Every second triangle of a
    // strip winds the other way, so its first two vertices are swapped: triangle 1 is tested as 2,
    // 1, 3.
    for (int i = 0; i + 2 < kPointCount; ++i) {
        const double* p0 = out[i].clip;
        const double* p1 = out[i + 1].clip;
        const double* p2 = out[i + 2].clip;
        facing[i] = (i % 2 == 0) ? Counterclockwise(p0, p1, p2) : Counterclockwise(p1, p0, p2);
    }
}
