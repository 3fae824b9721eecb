// Fixed-function lighting on the CPU: the lights, the two materials, the
// light model, colour tracking, and the lit colour of one vertex.
#include "gl11_checks.h"
#include "gl11_state.h"

#include <cmath>

namespace {

const int kLightCount = 8;

struct Light {
    bool enabled;
    double ambient[4];
    double diffuse[4];
    double specular[4];
    double position[4];       // eye coordinates
    double spotDirection[3];  // eye coordinates
    double spotExponent;
    double spotCutoff;        // degrees; 180 means no spot
    double attenuation[3];    // constant, linear, quadratic
};

struct Material {
    double ambient[4];
    double diffuse[4];
    double specular[4];
    double emission[4];
    double shininess;
};

struct Lighting {
    Light lights[kLightCount];
    Material materials[2];  // front, back
    double modelAmbient[4];
    bool twoSided;
    bool on;              // GL_LIGHTING
    bool colourTracking;  // GL_COLOR_MATERIAL
};

// OpenGL's initial values: light 0 is white, the others dark; lighting,
// two-sided lighting and colour tracking off.
constexpr Light kFirstLight = {
    false, {0.0, 0.0, 0.0, 1.0}, {1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0},
    {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, -1.0}, 0.0, 180.0, {1.0, 0.0, 0.0}};
constexpr Light kOtherLight = {
    false, {0.0, 0.0, 0.0, 1.0}, {0.0, 0.0, 0.0, 1.0}, {0.0, 0.0, 0.0, 1.0},
    {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, -1.0}, 0.0, 180.0, {1.0, 0.0, 0.0}};
constexpr Material kMaterial = {{0.2, 0.2, 0.2, 1.0}, {0.8, 0.8, 0.8, 1.0}, {0.0, 0.0, 0.0, 1.0},
                                {0.0, 0.0, 0.0, 1.0}, 0.0};
constexpr Lighting kNewContextLighting = {
    {kFirstLight, kOtherLight, kOtherLight, kOtherLight, kOtherLight, kOtherLight, kOtherLight,
     kOtherLight},
    {kMaterial, kMaterial},
    {0.2, 0.2, 0.2, 1.0},  // the light model's ambient
    false,                 // two-sided
    false,                 // on
    false,                 // colour tracking
};

Lighting lighting = kNewContextLighting;

void Set4(double out[4], double a, double b, double c, double d)
{
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

Light* LightOf(GLenum light)
{
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + kLightCount) {
        return nullptr;
    }
    return &lighting.lights[light - GL_LIGHT0];
}

double Dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The count of values each light parameter takes.
int LightParameterCount(GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        return 1;
    default:
        return 0;
    }
}

bool ValidLightValue(GLenum pname, double value)
{
    switch (pname) {
    case GL_SPOT_EXPONENT:
        return value >= 0.0 && value <= 128.0;
    case GL_SPOT_CUTOFF:
        return (value >= 0.0 && value <= 90.0) || value == 180.0;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        return value >= 0.0;
    default:
        return true;
    }
}

void SetLightParameter(Light& light, GLenum pname, const GLfloat* params)
{
    const double* m = Gl11ModelView();
    switch (pname) {
    case GL_AMBIENT: Set4(light.ambient, params[0], params[1], params[2], params[3]); break;
    case GL_DIFFUSE: Set4(light.diffuse, params[0], params[1], params[2], params[3]); break;
    case GL_SPECULAR: Set4(light.specular, params[0], params[1], params[2], params[3]); break;
    case GL_POSITION: {
        const double object[4] = {params[0], params[1], params[2], params[3]};
        TransformPoint(m, object, light.position);
        break;
    }
    case GL_SPOT_DIRECTION:
        // A direction: the upper 3 x 3 of the model-view matrix only.
        for (int row = 0; row < 3; ++row) {
            light.spotDirection[row] = m[row] * params[0] + m[4 + row] * params[1] +
                                       m[8 + row] * params[2];
        }
        break;
    case GL_SPOT_EXPONENT: light.spotExponent = params[0]; break;
    case GL_SPOT_CUTOFF: light.spotCutoff = params[0]; break;
    case GL_CONSTANT_ATTENUATION: light.attenuation[0] = params[0]; break;
    case GL_LINEAR_ATTENUATION: light.attenuation[1] = params[0]; break;
    case GL_QUADRATIC_ATTENUATION: light.attenuation[2] = params[0]; break;
    default: break;
    }
}

// Which materials a face argument names: bit 0 front, bit 1 back; 0 for an
// invalid face.
int FacesOf(GLenum face)
{
    switch (face) {
    case GL_FRONT: return 1;
    case GL_BACK: return 2;
    case GL_FRONT_AND_BACK: return 3;
    default: return 0;
    }
}

bool TrackedByColour(GLenum pname)
{
    // The default colour-material mode: ambient and diffuse of both faces.
    return lighting.colourTracking &&
           (pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_AMBIENT_AND_DIFFUSE);
}

void SetMaterialParameter(Material& material, GLenum pname, const GLfloat* p)
{
    switch (pname) {
    case GL_AMBIENT: Set4(material.ambient, p[0], p[1], p[2], p[3]); break;
    case GL_DIFFUSE: Set4(material.diffuse, p[0], p[1], p[2], p[3]); break;
    case GL_SPECULAR: Set4(material.specular, p[0], p[1], p[2], p[3]); break;
    case GL_EMISSION: Set4(material.emission, p[0], p[1], p[2], p[3]); break;
    case GL_AMBIENT_AND_DIFFUSE:
        Set4(material.ambient, p[0], p[1], p[2], p[3]);
        Set4(material.diffuse, p[0], p[1], p[2], p[3]);
        break;
    case GL_SHININESS: material.shininess = p[0]; break;
    default: break;
    }
}

int MaterialParameterCount(GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
        return 4;
    case GL_SHININESS:
        return 1;
    default:
        return 0;
    }
}

void ApplyMaterial(GLenum face, GLenum pname, const GLfloat* params)
{
    int faces = FacesOf(face);
    if (faces == 0 || MaterialParameterCount(pname) == 0) {
        RecordGl11Error(GL_INVALID_ENUM);
        return;
    }
    if (pname == GL_SHININESS && (params[0] < 0.0f || params[0] > 128.0f)) {
        RecordGl11Error(GL_INVALID_VALUE);
        return;
    }
    // While tracking is on, the current colour is what these parameters
    // hold; setting them is overridden, as OpenGL does.
    if (TrackedByColour(pname)) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        if (faces & (1 << side)) {
            SetMaterialParameter(lighting.materials[side], pname, params);
        }
    }
}

double Clamp01(double value)
{
    return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

// What a primitive's vertices need of one enabled light, worked out once at
// glBegin: lights cannot change inside a primitive. Every value here is the
// one the per-vertex arithmetic would compute again for each vertex.
struct PreparedLight {
    const Light* light;
    bool positional;
    double position[3];     // a positional light's position over its w
    double direction[3];    // a directional light's unit direction
    bool plainDistance;     // no linear or quadratic attenuation, a constant
                            // above zero: the factor is plainFactor
    double plainFactor;
    bool spot;
    double spotDirection[3];  // unit length
    double spotCosine;        // cosine of the cutoff
};

struct PreparedLighting {
    PreparedLight lights[kLightCount];
    int count;
};

PreparedLighting prepared = {};

PreparedLight PrepareLight(const Light& light)
{
    PreparedLight p = {};
    p.light = &light;
    p.positional = light.position[3] != 0.0;
    for (int i = 0; i < 3; ++i) {
        p.position[i] = p.positional ? light.position[i] / light.position[3] : 0.0;
        p.direction[i] = light.position[i];
        p.spotDirection[i] = light.spotDirection[i];
    }
    Normalize(p.direction);
    p.plainDistance = light.attenuation[0] > 0.0 && light.attenuation[1] == 0.0 &&
                      light.attenuation[2] == 0.0;
    p.plainFactor = p.plainDistance ? 1.0 / light.attenuation[0] : 0.0;
    p.spot = light.spotCutoff != 180.0;
    Normalize(p.spotDirection);
    p.spotCosine = std::cos(light.spotCutoff * kPi / 180.0);
    return p;
}

// The spot and distance factors of one light for a vertex at eye (over its
// w), and the unit vector from the vertex to the light. A constant
// attenuation alone divides by itself whatever the distance, as long as the
// distance is finite (zero times an infinite one is not zero).
double LightFactor(const PreparedLight& p, const double eye[3], double toLight[3])
{
    double factor = 1.0;
    if (p.positional) {
        for (int i = 0; i < 3; ++i) {
            toLight[i] = p.position[i] - eye[i];
        }
        double distance = std::sqrt(Dot3(toLight, toLight));
        if (p.plainDistance && std::isfinite(distance)) {
            factor = p.plainFactor;
        } else {
            const double* attenuation = p.light->attenuation;
            double k = attenuation[0] + attenuation[1] * distance +
                       attenuation[2] * distance * distance;
            factor = 1.0 / k;
        }
        // Normalize, with the length just computed.
        if (distance != 0.0) {
            for (int i = 0; i < 3; ++i) {
                toLight[i] /= distance;
            }
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            toLight[i] = p.direction[i];
        }
    }
    if (p.spot) {
        double fromLight[3] = {-toLight[0], -toLight[1], -toLight[2]};
        double cosine = Dot3(fromLight, p.spotDirection);
        if (cosine < p.spotCosine) {
            return 0.0;
        }
        factor *= std::pow(cosine < 0.0 ? 0.0 : cosine, p.light->spotExponent);
    }
    return factor;
}

// One face being lit: its normal, the material terms and the running sum.
struct Face {
    const Material* material;
    const double* ambient;
    const double* diffuse;
    double normal[3];
    double sum[3];
};

// The front face (side 0) with the normal as it is, the back (side 1) with
// it flipped.
void StartFace(int side, const double normal[3], const double colour[4], Face& face)
{
    const Material& material = lighting.materials[side];
    face.material = &material;
    face.ambient = lighting.colourTracking ? colour : material.ambient;
    face.diffuse = lighting.colourTracking ? colour : material.diffuse;
    for (int i = 0; i < 3; ++i) {
        face.normal[i] = normal[i];
        face.sum[i] = material.emission[i] + face.ambient[i] * lighting.modelAmbient[i];
    }
    if (side == 1) {
        for (int i = 0; i < 3; ++i) {
            face.normal[i] = -face.normal[i];
        }
    }
}

double SpecularPower(double specularDot, double shininess)
{
    // Any number to the power zero is one.
    return shininess == 0.0 ? 1.0 : std::pow(specularDot, shininess);
}

// Adds one light's terms to each face. The half vector depends only on the
// light's direction, so the faces share it; it is needed only where a face
// is turned to the light.
void AddLight(const PreparedLight& p, const double eye[3], Face* faces, int faceCount)
{
    double toLight[3];
    double factor = LightFactor(p, eye, toLight);
    double half[3];
    bool halfReady = false;
    for (int f = 0; f < faceCount; ++f) {
        Face& face = faces[f];
        double diffuseDot = Dot3(face.normal, toLight);
        double specularTerm = 0.0;
        if (diffuseDot > 0.0) {
            if (!halfReady) {
                // The viewer is at infinity along +z: the half vector is the
                // light's direction plus (0, 0, 1).
                half[0] = toLight[0];
                half[1] = toLight[1];
                half[2] = toLight[2] + 1.0;
                Normalize(half);
                halfReady = true;
            }
            double specularDot = Dot3(face.normal, half);
            specularTerm =
                specularDot > 0.0 ? SpecularPower(specularDot, face.material->shininess) : 0.0;
        } else {
            diffuseDot = 0.0;
        }
        const Light& light = *p.light;
        const double* specular = face.material->specular;
        for (int i = 0; i < 3; ++i) {
            face.sum[i] += factor * (face.ambient[i] * light.ambient[i] +
                                     diffuseDot * face.diffuse[i] * light.diffuse[i] +
                                     specularTerm * specular[i] * light.specular[i]);
        }
    }
}

void FinishFace(const Face& face, float out[4])
{
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<float>(Clamp01(face.sum[i]));
    }
    out[3] = static_cast<float>(Clamp01(face.diffuse[3]));
}

} // namespace

void ResetGl11Lighting()
{
    lighting = kNewContextLighting;
}

bool EnableLightingCapability(GLenum cap)
{
    if (cap == GL_LIGHTING) {
        lighting.on = true;
    } else if (cap == GL_COLOR_MATERIAL) {
        lighting.colourTracking = true;
    } else if (Light* light = LightOf(cap)) {
        light->enabled = true;
    } else {
        return false;
    }
    return true;
}

bool LightingEnabled()
{
    return lighting.on;
}

bool TwoSidedLighting()
{
    return lighting.twoSided;
}

void glLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    Gl11Call call = MakeGl11Call(kOpLightfv, light, pname);
    int count = LightParameterCount(pname);
    for (int i = 0; i < count; ++i) {
        call.f[i] = params[i];
    }
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    Light* target = LightOf(light);
    if (!target || count == 0) {
        RecordGl11Error(GL_INVALID_ENUM);
        return;
    }
    if (!ValidLightValue(pname, params[0])) {
        RecordGl11Error(GL_INVALID_VALUE);
        return;
    }
    SetLightParameter(*target, pname, params);
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
{
    Gl11Call call = MakeGl11Call(kOpMaterialfv, face, pname);
    int count = MaterialParameterCount(pname);
    for (int i = 0; i < count; ++i) {
        call.f[i] = params[i];
    }
    NoteGl11Call(call);
    ApplyMaterial(face, pname, params);
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param)
{
    Gl11Call call = MakeGl11Call(kOpMaterialf, face, pname);
    call.f[0] = param;
    NoteGl11Call(call);
    if (pname != GL_SHININESS) {
        // Only the shininess is a single value.
        RecordGl11Error(GL_INVALID_ENUM);
        return;
    }
    ApplyMaterial(face, pname, &param);
}

void glLightModeli(GLenum pname, GLint param)
{
    Gl11Call call = MakeGl11Call(kOpLightModeli, pname);
    call.integer = param;
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    if (pname != GL_LIGHT_MODEL_TWO_SIDE) {
        RecordGl11Error(GL_INVALID_ENUM);
        return;
    }
    lighting.twoSided = param != 0;
}

void glLightModelfv(GLenum pname, const GLfloat* params)
{
    Gl11Call call = MakeGl11Call(kOpLightModelfv, pname);
    int count = pname == GL_LIGHT_MODEL_AMBIENT ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        call.f[i] = params[i];
    }
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    if (pname == GL_LIGHT_MODEL_AMBIENT) {
        Set4(lighting.modelAmbient, params[0], params[1], params[2], params[3]);
    } else if (pname == GL_LIGHT_MODEL_TWO_SIDE) {
        lighting.twoSided = params[0] != 0.0f;
    } else {
        RecordGl11Error(GL_INVALID_ENUM);
    }
}

void PrepareLighting()
{
    prepared.count = 0;
    for (const Light& light : lighting.lights) {
        if (light.enabled) {
            prepared.lights[prepared.count++] = PrepareLight(light);
        }
    }
}

void LightVertex(const double eye[4], const double normal[3], const double colour[4],
                 bool bothFaces, float front[4], float back[4])
{
    if (!lighting.on) {
        for (int i = 0; i < 4; ++i) {
            front[i] = static_cast<float>(Clamp01(colour[i]));
            back[i] = front[i];
        }
        return;
    }
    // The vertex over its w; dividing by a w of 1 changes nothing.
    double overW[3];
    const double* position = eye;
    if (eye[3] != 1.0) {
        for (int i = 0; i < 3; ++i) {
            overW[i] = eye[i] / eye[3];
        }
        position = overW;
    }
    int faceCount = bothFaces ? 2 : 1;
    Face faces[2];
    for (int side = 0; side < faceCount; ++side) {
        StartFace(side, normal, colour, faces[side]);
    }
    for (int l = 0; l < prepared.count; ++l) {
        AddLight(prepared.lights[l], position, faces, faceCount);
    }
    FinishFace(faces[0], front);
    if (bothFaces) {
        FinishFace(faces[1], back);
    } else {
        for (int i = 0; i < 4; ++i) {
            back[i] = front[i];
        }
    }
}
