#pragma once
// The renderer's GLSL programs: the lit mesh, depth only (the sun's shadow map
// and the camera's pre-pass), the sky and the particle quads, with compiling
// and linking (a failure throws with the driver's log). Private to the GL backend.
#include <epoxy/gl.h>

namespace fc::gl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// Compiles one stage; throws std::runtime_error with the log on failure.
GLuint Compile(GLenum type, const char* source);
// Compiles and links a program from two stages; throws on failure.
GLuint Link(const char* vertex, const char* fragment);

}  // namespace fc::gl
