#pragma once
// The renderer's GLSL programs: the lit mesh, depth only (the sun's shadow map
// and the camera's pre-pass), the sky and the particle quads, with compiling
// and linking (a failure throws with the driver's log). Private to the GL backend.
#include <epoxy/gl.h>

#include <string>

namespace fc::gl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// What the lit mesh's variants add, as bits of a program's index.
enum MeshFeatures : unsigned { kShadowed = 1, kPointLights = 2, kTextured = 4, kVertexLit = 8, kMeshVariants = 16 };

// The lit mesh's uniform block "Frame" as std140 lays it out.
struct FrameBlock {
    float viewProj[16];
    float shadowMatrix[16];
    float sunDir[4];
    float sunColor[4];
    float ambientSky[4];
    float ambientGround[4];
    float cameraPos[4];  // w: the lit windows' glow
    float lightGridArea[4];
    float fog[4];
    float fogColor[4];
    float pointPos[64][4];
    float pointColor[64][4];
};

// The source with #define lines put in after its #version line.
std::string WithDefines(const char* source, const std::string& defines);
// Compiles one stage; throws std::runtime_error with the log on failure.
GLuint Compile(GLenum type, const char* source);
// Compiles and links a program from two stages; throws on failure.
GLuint Link(const char* vertex, const char* fragment);

}  // namespace fc::gl
