#include "engine/backends/gl/gl_shaders.h"

#include <stdexcept>
#include <string>

namespace fc::gl {

// What every program of the lit mesh shares for a camera's view: one uniform
// block, filled once per camera (gl::FrameBlock is its C++ twin).
#define FC_FRAME_BLOCK                                                                      \
    "layout(std140) uniform Frame {\n"                                                      \
    "    mat4 uViewProj;\n"                                                                 \
    "    mat4 uShadowMatrix;\n"                                                             \
    "    vec4 uSunDir;\n"                                                                   \
    "    vec4 uSunColor;\n"                                                                 \
    "    vec4 uAmbientSky;\n"                                                               \
    "    vec4 uAmbientGround;\n"                                                            \
    "    vec4 uCameraPos;      // w: the lit windows' glow\n"                               \
    "    vec4 uLightGridArea;  // the grid's corner (x, z), cells a metre, the last cell\n" \
    "    vec4 uFog;            // mode (as FOG_MODE), density, start, end\n"                \
    "    vec4 uFogColor;\n"                                                                 \
    "    vec4 uPointPos[64];   // position, reach\n"                                        \
    "    vec4 uPointColor[64];\n"                                                           \
    "};\n"

// The point lights and the fog, shared by both stages: a vertex-lit item works
// them out per corner, the others per pixel.
#define FC_LIGHTING                                                                                          \
    "uniform usampler2D uLightGrid;  // each cell: up to four indices into the lights, 255 ends the list\n"  \
    "vec3 PointLights(vec3 world, vec3 n) {\n"                                                               \
    "    vec3 light = vec3(0.0);\n"                                                                          \
    "    // Only the lights of this point's cell of the light grid can reach it.\n"                          \
    "    vec2 at = clamp((world.xz - uLightGridArea.xy) * uLightGridArea.z, vec2(0.0), "                     \
    "vec2(uLightGridArea.w));\n"                                                                             \
    "    uvec4 ids = texelFetch(uLightGrid, ivec2(at), 0);\n"                                                \
    "    for (int j = 0; j < 4; ++j) {\n"                                                                    \
    "        uint i = ids[j];\n"                                                                             \
    "        if (i == 255u) break;\n"                                                                        \
    "        vec3 d = uPointPos[i].xyz - world;\n"                                                           \
    "        float dist = length(d);\n"                                                                      \
    "        float k = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);\n"                                      \
    "        light += uPointColor[i].rgb * (k * k) * max(0.0, dot(n, d / max(dist, 1e-4)) * 0.75 + 0.25);\n" \
    "    }\n"                                                                                                \
    "    return light;\n"                                                                                    \
    "}\n"                                                                                                    \
    "// How much of the surface's own colour the fog leaves (FOG_MODE: 0 none, 1 linear, 2 exponential,\n"   \
    "// 3 squared exponential; chosen when the program is made, as a branch would cost both ways).\n"        \
    "float FogFactor(vec3 world) {\n"                                                                        \
    "#if FOG_MODE == 0\n"                                                                                    \
    "    return 1.0;\n"                                                                                      \
    "#else\n"                                                                                                \
    "    float z = length(world - uCameraPos.xyz);\n"                                                        \
    "#if FOG_MODE == 1\n"                                                                                    \
    "    return clamp((uFog.w - z) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0);\n"                               \
    "#elif FOG_MODE == 2\n"                                                                                  \
    "    return exp(-uFog.y * z);\n"                                                                         \
    "#else\n"                                                                                                \
    "    float e = uFog.y * z;\n"                                                                            \
    "    return exp(-e * e);\n"                                                                              \
    "#endif\n"                                                                                               \
    "#endif\n"                                                                                               \
    "}\n"

// An item may be drawn in parts, each the same mesh cut to a rectangle of the
// ground (so only the parts a point light reaches pay for its shading): the
// four distances to the rectangle's sides, worked out alike in the depth and
// the lit programs so both cut the triangles at the same place.
#define FC_CLIP_TO_RECT                                                                \
    "#define FC_CLIP(world) gl_ClipDistance[0] = world.x - iClip.x; "                  \
    "gl_ClipDistance[1] = iClip.z - world.x; gl_ClipDistance[2] = world.z - iClip.y; " \
    "gl_ClipDistance[3] = iClip.w - world.z\n"

// The lit mesh comes in variants (MeshFeatures): SHADOWED reads the sun's
// shadow map, POINT_LIGHTS works through the light grid, TEXTURED samples the
// material's picture. Each item is drawn with the least it needs: one that lies
// beyond the shadow map, out of every point light's reach or without a picture
// looks the same without that work. VERTEX_LIT, for items small on screen,
// works the light, the shadow and the fog out per corner: their triangles are
// a few pixels each, and the pixel is left with the texture alone.
const char* const kMeshVertex = "#version 330 core\n" FC_FRAME_BLOCK FC_CLIP_TO_RECT R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iUvST;
layout(location = 11) in vec4 iClip;  // the part of the ground drawn: x from, z from, x to, z to
uniform sampler2DShadow uShadowMap;  // beyond its edges it reads as lit
)" FC_LIGHTING R"(
invariant gl_Position;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
flat out vec3 vEmission;
flat out int vMapping;
#ifdef VERTEX_LIT
out vec3 vLight;
out float vFog;
#else
out vec3 vWorld;
out vec3 vNormal;
#ifdef SHADOWED
out vec3 vShadow;
#endif
out vec3 vAmbient;
out vec3 vSun;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    FC_CLIP(world);
    // The normal matrix up to a positive factor: the cofactors of the model's
    // turn and stretch (a mirrored model turned back out).
    mat3 m = mat3(model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactors * aNormal * (dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0));
    vMapping = int(iEmission.a + 0.5);
#ifdef TEXTURED
    if (vMapping == 0) {
        vUv = aUv * iUvST.xy + iUvST.zw;
    } else {
        // World-mapped, worked out per corner: a flat face's coordinates then run
        // straight across it, which the rasteriser interpolates cheaply.
        vec3 an = abs(n);
        vec2 w = an.y > an.x && an.y > an.z ? world.xz : (an.x > an.z ? vec2(world.z, world.y) : world.xy);
        vUv = w * iUvST.xy + iUvST.zw;
    }
#endif
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
    // The sky's light and the sun's, per corner: across a flat face they do not
    // change, and on a round one they change smoothly.
    vec3 ambient = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5);
    float toSun = dot(n, uSunDir.xyz);
    // Wrapped diffuse: the shaded side does not fall to flat black.
    vec3 sun = uSunColor.rgb * max(0.0, (toSun + 0.3) / 1.3);
#ifdef SHADOWED
    // Where the point lies in the sun's shadow map (its view is orthographic),
    // less a bias that grows as the surface turns from the sun.
    vec3 shadow = (uShadowMatrix * world).xyz * 0.5 + 0.5;
    shadow.z -= 0.0015 + 0.002 * (1.0 - abs(toSun));
#endif
#ifdef VERTEX_LIT
#ifdef SHADOWED
    sun *= mix(0.35, 1.0, texture(uShadowMap, shadow));
#endif
    vLight = ambient + sun;
#ifdef POINT_LIGHTS
    vLight += PointLights(world.xyz, n);
#endif
    vFog = FogFactor(world.xyz);
#else
    vWorld = world.xyz;
    vNormal = n;
#ifdef SHADOWED
    vShadow = shadow;
#endif
    vAmbient = ambient;
    vSun = sun;
#endif
    gl_Position = uViewProj * world;
}
)";

// Texture mappings: 0 the mesh's own coordinates; 1 world-mapped (tiles per
// metre along the face's plane); 2 the same for a facade, whose texels with
// alpha below 1 glow warm (lit windows). Sun light is shadowed through the
// shadow map, its edges softened by the map's filtered comparison.
const char* const kMeshFragment = "#version 330 core\n" FC_FRAME_BLOCK R"(
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;  // beyond its edges it reads as lit
)" FC_LIGHTING R"(
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec4 vColor;
flat in vec3 vEmission;
flat in int vMapping;
#ifdef VERTEX_LIT
in vec3 vLight;
in float vFog;
#else
in vec3 vWorld;
in vec3 vNormal;
#ifdef SHADOWED
in vec3 vShadow;
#endif
in vec3 vAmbient;
in vec3 vSun;
#endif
out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 albedo = vColor * texture(uTex, vUv);
#else
    vec4 albedo = vColor;
#endif
    vec3 glow = vEmission;
    // A facade's lit windows: texels with alpha below 1 glow warm.
    if (vMapping == 2) {
        glow += (1.0 - albedo.a) * vec3(1.0, 0.8, 0.5) * albedo.rgb * uCameraPos.w;
        albedo.a = vColor.a;
    }
#ifdef VERTEX_LIT
    vec3 light = vLight;
    float fog = vFog;
#else
#ifdef SHADOWED
    // One filtered lookup: the map's linear comparison blends the four nearest texels.
    vec3 light = vAmbient + vSun * mix(0.35, 1.0, texture(uShadowMap, vShadow));
#else
    vec3 light = vAmbient + vSun;
#endif
#ifdef POINT_LIGHTS
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    light += PointLights(vWorld, n);
#endif
    float fog = FogFactor(vWorld);
#endif
    fragColor = vec4(mix(uFogColor.rgb, albedo.rgb * light + glow, fog), albedo.a);
}
)";

// Depth only: the sun's shadow map and the camera's depth pre-pass. The
// position is worked out as the mesh shader does it, and declared invariant in
// both, so the lit pass lands on exactly the depth written here.
const char* const kDepthVertex = "#version 330 core\n" FC_CLIP_TO_RECT R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 11) in vec4 iClip;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    FC_CLIP(world);
    gl_Position = uViewProj * world;
}
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// The view ray through each corner of the screen-covering triangle: a point on
// the far plane less the eye, which interpolates straight across the screen.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec2 vNdc;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane, behind everything drawn before
}
)";

// The sky: the zenith-to-horizon gradient, the sun's disc with its glow, and
// clouds drifting across it from a tiling noise picture.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uOrtho;
uniform sampler2D uClouds;
uniform float uTime;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    if (uOrtho == 1) {
        fragColor = vec4(mix(uHorizon, uZenith, vNdc.y * 0.5 + 0.5), 1.0);
        return;
    }
    vec3 dir = normalize(vRay);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uHorizon * 0.6, clamp(-h * 3.0, 0.0, 1.0));
    float toSun = max(dot(dir, uSunDir), 0.0);
    // The sun's glow, its powers by squaring (cheaper than pow's exp and log).
    float t2 = toSun * toSun, t4 = t2 * t2, t16 = t4 * t4 * t4 * t4;
    c += uSunColor * (t16 * t16 * t16 * 0.5 + t4 * t2 * 0.12);
    if (h > 0.02) {
        vec2 p = dir.xz / (h + 0.12) * 0.35 + vec2(uTime * 0.004, uTime * 0.0015);
        float d = texture(uClouds, p).r * 0.65 + texture(uClouds, p * 2.7 + 0.3).r * 0.35;
        float cover = smoothstep(0.48, 0.78, d) * smoothstep(0.02, 0.25, h);
        vec3 cloud = mix(vec3(0.78, 0.8, 0.85), vec3(1.0), clamp(toSun * 1.2, 0.0, 1.0)) * (uZenith * 0.35 + 0.75);
        c = mix(c, cloud, cover * 0.85);
    }
    // The sun's disc, hidden where clouds are thick.
    c = mix(c, vec3(1.0, 0.97, 0.88) * 1.4, smoothstep(0.9993, 0.9997, toSun));
    // Fog thickens toward the horizon, so the world's edge melts into the sky.
    if (uFog.x > 0.5) c = mix(uFogColor, c, smoothstep(0.0, 0.18, h));
    fragColor = vec4(c, 1.0);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A soft round puff; quads with every uv at the centre (lines) stay solid.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float a = clamp(1.0 - dot(p, p), 0.0, 1.0);
    a = a * a * (3.0 - 2.0 * a);
    fragColor = vec4(vColor.rgb, vColor.a * a);
    if (fragColor.a < 0.004) discard;
}
)";

std::string WithDefines(const char* source, const std::string& defines) {
    std::string s = source;
    const size_t line = s.find('\n') + 1;  // after the #version line
    return s.substr(0, line) + defines + s.substr(line);
}

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader link: ") + log);
    }
    return program;
}

}  // namespace fc::gl
