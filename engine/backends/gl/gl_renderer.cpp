/*
 * Draws a world through OpenGL, one frame at a time. PrepareFrame turns the scene index into flat
 * lists of draw items, lights and particle systems that do not depend on the view; DrawCamera then
 * culls, sorts and draws those lists for one camera in depth, lit, sky, particle and blended
 * passes. Cameras share one set of scratch state (the lights in reach, the fog mode, the shadow
 * planes, and the features and mesh form stored in each item), and each camera overwrites it. The
 * steps in DrawCamera therefore depend on their order: lights come before features, features
 * before sorting, and sorting before the instance upload. Text is not drawn here but left as
 * sorted labels.
 */
#include "engine/backends/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <stdexcept>
#include <string>

#include "engine/backends/gl/gl_culling.h"
#include "engine/backends/gl/gl_light_grid.h"
#include "engine/backends/gl/gl_light_pieces.h"
#include "engine/backends/gl/gl_shaders.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_index.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {
namespace {

// The lights a frame's view takes at most (the mesh shader's arrays).
constexpr int kMaxPointLights = 64;
// Round shapes drawn small go coarser: below this radius on screen, in pixels
// (or in shadow-map texels), the first and the second coarser form. A sphere
// a few pixels across shows no facets at 96 triangles, and costs an eighth.
constexpr float kCoarsePixels[2] = {24.0f, 8.0f};
// Below this radius on screen, in pixels, a solid item is left out of the depth
// pass: it hides little, and its own depth is written as it is shaded.
constexpr float kOccluderPixels = 40.0f;
// A solid item wider than this (metres, on the ground) that a point light
// reaches is drawn in parts of about kPieceSize: only the parts the light
// reaches take its shading. A road or the town's ground is mostly far from
// every light, and is the largest area on screen.
constexpr float kCutSize = 12.0f;
constexpr float kPieceSize = 4.0f;
// In metres. Both neighbours reach over their common side by this much, so they overlap by 0.02 in
// all.
constexpr float kPieceOverlap = 0.01f;
// Frames a renderer keeps its pose before its shadow goes into the settled casters' map.
constexpr int kSettleFrames = 30;

// Looks the name up on each call. A name the linked program does not use gives -1, which glUniform
// calls ignore silently, so setting a uniform that a shader variant lacks does no harm.
GLint U(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// The program must already be in use: glUniform writes to the current program, and the argument
// here only serves to find the location.
void SetVec3(GLuint program, const char* name, Vector3 v) {
    glUniform3f(U(program, name), v.x, v.y, v.z);
}
void SetColor3(GLuint program, const char* name, Color c) {
    glUniform3f(U(program, name), c.r, c.g, c.b);
}

// Alpha is left alone, so scaling by a light's intensity never changes opacity. Mul below does
// multiply alpha, because it tints things that fade, and Add keeps the alpha of its first
// argument.
Color Scale(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a};
}

using gl::BoxVisible;
using gl::FrustumPlanes;

// Walks from the leaf up to the root and multiplies each parent on the left, so a point goes
// through the leaf's own pose first and the root's last.
Matrix4x4 LocalToWorld(const Transform& leaf) {
    Matrix4x4 m = Matrix4x4::identity();
    for (const Transform* t = &leaf; t != nullptr; t = t->parent())
        m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
}

// Clears what the camera's flags ask for; with flags other than these three nothing is touched,
// and the camera draws over what is there. Skybox clears colour as well, so the background colour
// shows if no skybox material is set.
void ClearFor(const Camera& camera) {
    GLbitfield bits = 0;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.clearColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        bits |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits != 0) {
        // glClear obeys the depth mask: with writes left off by an earlier pass, the old depth
        // would stay.
        glDepthMask(GL_TRUE);
        glClear(bits);
    }
}

}  // namespace

// Needs a current GL context, as does the destructor. The mesh shader's variants are not linked
// here; MeshProgram makes each one when it is first asked for.
GlRenderer::GlRenderer() {
    glGenBuffers(1, &frameUbo_);
    depthProgram_ = gl::Link(gl::kDepthVertex, gl::kDepthFragment);
    skyProgram_ = gl::Link(gl::kSkyVertex, gl::kSkyFragment);
    particleProgram_ = gl::Link(gl::kParticleVertex, gl::kParticleFragment);
    CreateShadowResources();
    glGenTextures(1, &lightGridTexture_);
    glBindTexture(GL_TEXTURE_2D, lightGridTexture_);
    // Only reserves the storage; SetLights fills it for each camera.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8UI, gl::LightGrid::kCells, gl::LightGrid::kCells, 0, GL_RGBA_INTEGER,
                 GL_UNSIGNED_BYTE, nullptr);
    // Integer textures cannot be filtered. With GL's default filters this one would count as
    // incomplete, and reading it in the shader would give nothing useful.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &instanceVbo_);
    // The sky has no vertex attributes, but a core profile context still refuses to draw without a
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    // Only these shared primitives have coarser forms. They are recognised by the address of their
    // mesh, so any other mesh keeps its full detail at every size.
    for (const PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule})
        coarser_.push_back(
            {Mesh::Primitive(type).get(), {Mesh::PrimitiveCoarse(type, 1), Mesh::PrimitiveCoarse(type, 2)}});

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleEbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // A vertex is nine floats: position (3), texture coordinates (2) and colour (4), at byte
    // offsets 0, 12 and 20. The order must match the way DrawParticles fills ParticleVertex.
    const auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    // The element buffer binding is part of the vertex array's state, so it has to be made while
    // particleVao_ is bound, and it is then restored by binding that array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo_);
    glBindVertexArray(0);
    EnsureIndexCapacity(1024);

    // One white texel for items without a texture of their own, so that there is always a texture
    // to bind. FeaturesFor compares against its id to tell whether an item is textured.
    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [key, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &lightGridTexture_);
    DeleteShadowResources();
    glDeleteBuffers(1, &particleVbo_);
    glDeleteBuffers(1, &particleEbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    // A slot that is still 0 was never asked for, since variants are linked on first use.
    for (const auto& programs : meshPrograms_)
        for (const GLuint program : programs)
            if (program != 0) glDeleteProgram(program);
    glDeleteBuffers(1, &frameUbo_);
    glDeleteProgram(depthProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(particleProgram_);
}

// Returns the mesh shader variant for the current fog mode and a set of feature bits, linking it
// on first use. The row comes from fogMode_, so SetLights must have run for this camera first. For
// fog mode 1 with kShadowed and kTextured the shader text gets FOG_MODE 1, SHADOWED and TEXTURED
// defined. Linking a new variant leaves it as the program in use.
GLuint GlRenderer::MeshProgram(unsigned features) {
    GLuint& program = meshPrograms_[fogMode_][features];
    if (program != 0) return program;
    std::string defines = "#define FOG_MODE " + std::to_string(fogMode_) + "\n";
    if ((features & gl::kShadowed) != 0) defines += "#define SHADOWED\n";
    if ((features & gl::kPointLights) != 0) defines += "#define POINT_LIGHTS\n";
    if ((features & gl::kTextured) != 0) defines += "#define TEXTURED\n";
    if ((features & gl::kVertexLit) != 0) defines += "#define VERTEX_LIT\n";
    program = gl::Link(gl::WithDefines(gl::kMeshVertex, defines).c_str(),
                       gl::WithDefines(gl::kMeshFragment, defines).c_str());
    glUseProgram(program);
    // Sampler units are stored in the program, so setting them once after linking is enough. Unit
    // 0 is the item's texture, 1 the shadow map and 3 the light grid; unit 2 is left to the sky's
    // clouds.
    glUniform1i(U(program, "uTex"), 0);
    glUniform1i(U(program, "uShadowMap"), 1);
    glUniform1i(U(program, "uLightGrid"), 3);
    // Binding point 0 is where DrawCamera attaches frameUbo_; the two numbers must agree.
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, "Frame"), 0);
    return program;
}

// Gathers everything about the frame that does not depend on the camera. Items are shared by the
// cameras that follow, which only fill in the drawn form, the occluder flag and the features.
void GlRenderer::PrepareFrame(World& world) {
    world_ = &world;
    index_ = &world.System<SceneIndex>();
    index_->Refresh(world);

    // Forget GL objects of meshes and textures that no longer exist, now and then.
    if (Time::frameCount() % 300 == 0) {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            // The cache holds weak references, so it does not keep a mesh alive. The GL objects of
            // a dead mesh stay until one of these sweeps.
            if (it->second.mesh.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                // erase already returns the next entry, so the iterator moves on only in the other
                // branch.
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.texture.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Lights: the brightest directional light is the sun; point and spot lights glow locally.
    hasSun_ = false;
    float sunStrength = 0.0f;
    pointLights_.clear();
    lampObjects_.clear();
    for (const Light* light : index_->lights()) {
        if (!light->isActiveAndEnabled()) continue;
        const Color c = Scale(light->color, light->intensity);
        if (light->type == LightType::Directional) {
            // Strength is intensity times the sum of the channels. Intensity 2 with colour (0.5,
            // 0.5, 0.5) gives 3 and loses to a white light of intensity 1.2, which gives 3.6.
            const float strength = light->intensity * (light->color.r + light->color.g + light->color.b);
            // The hasSun_ test lets the first light win even with strength 0. On a tie the earlier
            // light stays.
            if (!hasSun_ || strength > sunStrength) {
                hasSun_ = true;
                sunStrength = strength;
                // Points from the scene towards the sun, the opposite of the way the light shines.
                // SetLights relies on this when it reads y as the sun's height.
                sunDirection_ = -light->transform().forward();
                sunColor_ = c;
            }
        } else {
            // Types other than directional are kept as position, range and colour only. The range
            // never falls below 0.01, so it cannot be zero or negative.
            pointLights_.push_back({light->transform().position(), std::max(0.01f, light->range), c});
            lampObjects_.insert(&light->gameObject());
        }
    }
    // Effects that glow (burning fires) light what is around them.
    particleSystems_.clear();
    for (const ParticleSystem* ps : index_->particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        particleSystems_.push_back(ps);
        if (ps->glow.r > 0.0f || ps->glow.g > 0.0f || ps->glow.b > 0.0f) {
            // The glow grows with the number of live particles and is full from 20 on: 5 particles
            // give a quarter of it. A fire that starts or dies out therefore fades its light
            // instead of switching it.
            const float k = std::min(1.0f, static_cast<float>(ps->particleCount()) / 20.0f);
            // The light sits one unit above the system's origin, not in it.
            pointLights_.push_back({ps->transform().position() + Vector3{0, 1.0f, 0},
                                    ps->glowRange,
                                    {ps->glow.r * k, ps->glow.g * k, ps->glow.b * k, 1}});
        }
    }

    // Renderers not seen for a while are forgotten.
    const int frame = Time::frameCount();
    // This runs before the loop below marks anyone as seen in this frame, so a renderer drawn in
    // the last frame still has seen equal to frame - 1 and must be kept.
    if (frame % 300 == 0)
        for (auto it = steady_.begin(); it != steady_.end();)
            it = it->second.seen < frame - 1 ? steady_.erase(it) : std::next(it);

    // DrawCamera keeps pointers into this vector while it draws, so it may change only here,
    // between cameras.
    items_.clear();
    items_.reserve(index_->renderers().size());
    for (const SceneIndex::RendererEntry& e : index_->renderers()) {
        Renderer* r = e.renderer;
        if (!r->isActiveAndEnabled()) continue;
        // Renderers that are neither mesh nor skinned, such as lines, get this empty pointer. It
        // is static because mesh below is a reference and must have something lasting to refer to.
        static const std::shared_ptr<Mesh> kNoMesh;
        const std::shared_ptr<Mesh>& mesh =
            e.kind == SceneIndex::RendererKind::Mesh && e.filter != nullptr ? e.filter->sharedMesh()
            : e.kind == SceneIndex::RendererKind::Skinned ? static_cast<SkinnedMeshRenderer*>(r)->sharedMesh
                                                          : kNoMesh;
        GpuMesh* gpu = MeshFor(mesh);
        // The code below dereferences mesh without a check, so nothing without a GPU mesh may get
        // past this line.
        if (gpu == nullptr) continue;
        // The material may be null. The item is then white, without emission, with texture scale 1
        // and offset 0, and counts as solid.
        const Material* material = r->drawnMaterial();
        const Color color = material ? material->color : Color::white();
        Color emission = material ? material->emission : Color::black();
        // The set spares renderers without a light on their object the walk over the lights.
        // Emission gains 0.8 of the light's plain colour; its intensity is not applied.
        if (lampObjects_.count(&r->gameObject()) != 0) {
            // A lamp's bulb shines in its light's colour.
            for (const Light* light : index_->lights())
                if (&light->gameObject() == &r->gameObject() && light->isActiveAndEnabled())
                    emission = Add(emission, Scale(light->color, 0.8f));
        }
        Item item;
        // drawn starts as the full mesh and may be swapped by ChooseDetail for each camera; mesh
        // keeps the full form to go back to.
        item.mesh = item.drawn = gpu;
        for (const Coarser& c : coarser_)
            if (c.of == mesh.get()) {
                item.coarse[0] = MeshFor(c.detail[0]);
                item.coarse[1] = MeshFor(c.detail[1]);
            }
        item.texture = material && material->mainTexture ? TextureFor(material->mainTexture) : 0;
        if (item.texture == 0) item.texture = whiteTexture_;
        // The world pose and box are worked out again only when the transform (or a parent) has moved.
        const unsigned version = r->transform().version();
        auto [at, fresh] = steady_.try_emplace(r);
        Steady& steady = at->second;
        // Any one of these changes makes the stored matrix and box stale: a new entry, a moved
        // transform, another mesh, or the same mesh with edited contents.
        if (fresh || steady.version != version || steady.mesh != mesh.get() || steady.meshVersion != mesh->version()) {
            // Only a new or moved renderer starts its settling count again. A changed mesh renews
            // the matrix and the box but leaves the count running.
            if (fresh || steady.version != version) steady.since = frame;
            steady.version = version;
            steady.mesh = mesh.get();
            steady.meshVersion = mesh->version();
            steady.model = r->localToWorldMatrix();
            steady.bounds = TransformBounds(mesh->bounds, steady.model);
        }
        steady.seen = frame;
        const Matrix4x4& m = steady.model;
        std::copy(std::begin(m.m), std::end(m.m), item.instance.model);
        const Color tint = color;
        item.instance.color[0] = tint.r;
        item.instance.color[1] = tint.g;
        item.instance.color[2] = tint.b;
        item.instance.color[3] = tint.a;
        item.instance.emission[0] = emission.r;
        item.instance.emission[1] = emission.g;
        item.instance.emission[2] = emission.b;
        // The fourth float has no use as an alpha for emission, so it carries the material's
        // mapping mode as a number.
        item.instance.emission[3] = material ? static_cast<float>(material->mapping) : 0.0f;
        const Vector2 scale = material ? material->mainTextureScale : Vector2{1, 1};
        const Vector2 offset = material ? material->mainTextureOffset : Vector2{};
        // Scale goes in the first two floats and offset in the last two.
        item.instance.uvST[0] = scale.x;
        item.instance.uvST[1] = scale.y;
        item.instance.uvST[2] = offset.x;
        item.instance.uvST[3] = offset.y;
        item.bounds = steady.bounds;
        item.radius = std::max({steady.bounds.extents.x, steady.bounds.extents.y, steady.bounds.extents.z});
        item.layer = r->gameObject().layer();
        item.castShadows = r->castShadows;
        item.maxDistance = r->maxDrawDistance;
        item.source = r;
        item.version = version;
        // A renderer that last moved in frame 100 counts as settled from frame 130 on.
        item.settled = frame - steady.since >= kSettleFrames;
        // Any one of three things makes an item blended: the transparent flag, an alpha below 1,
        // or a render queue no more than 500 below kTransparentQueue. Blended items stay out of
        // the depth pass and are sorted far to near.
        item.blended = material && (material->transparent || color.a < 1.0f ||
                                    material->renderQueue >= Material::kTransparentQueue - 500);
        items_.push_back(item);
    }
    // RenderCamera compares this with the current frame to see whether the lists can be used
    // again.
    preparedFrame_ = frame;
}

// The thresholds go from fine to coarse and a later match replaces an earlier one: 30 pixels keeps
// the full mesh, 20 takes the first coarser form and 5 the second. It starts again from the full
// mesh because the item may still hold another camera's choice.
void GlRenderer::ChooseDetail(Item& item, float pixels) {
    item.drawn = item.mesh;
    for (int d = 0; d < 2; ++d)
        if (item.coarse[d] != nullptr && pixels < kCoarsePixels[d]) item.drawn = item.coarse[d];
}

// Charges the time since the last mark to the given pass and starts the next one; a null pass only
// restarts the clocks. Times are added up, so several cameras on the screen share the same totals.
void GlRenderer::MarkPass(double PassTimes::*pass) {
    if (!measureShadows) return;
    // GL queues work and returns at once. Waiting for it here puts the GPU's time in the pass that
    // caused it; the wait itself slows the frame, hence the early return when not measuring.
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    timespec t{};
    // CPU time of the whole process, all threads together, so it can exceed the wall time of the
    // same pass.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    const double cpu = static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    if (pass != nullptr) {
        stats_.wall.*pass += std::chrono::duration<double>(now - passStart_).count();
        stats_.cpu.*pass += cpu - passCpuStart_;
    }
    passStart_ = now;
    passCpuStart_ = cpu;
}

// Fills the camera's uniform block, the list of lights in reach, the light grid and fogMode_.
// FeaturesFor, CutByLights and MeshProgram read these, so it has to run before them and before the
// block is uploaded.
void GlRenderer::SetLights(const Camera& camera, const std::vector<float>& frustum) {
    gl::FrameBlock& f = frame_;
    const auto put = [](float* to, Vector3 v, float w = 0.0f) { to[0] = v.x, to[1] = v.y, to[2] = v.z, to[3] = w; };
    const auto colour = [](float* to, Color c) { to[0] = c.r, to[1] = c.g, to[2] = c.b, to[3] = 1.0f; };
    const Vector3 eye = camera.transform().position();
    put(f.sunDir, hasSun_ ? sunDirection_.normalized() : Vector3::up());
    colour(f.sunColor, hasSun_ ? Scale(sunColor_, 0.85f) : Color::black());
    // Lit windows glow faintly by day and shine at dusk, as the sun sinks.
    const float elevation = hasSun_ ? sunDirection_.normalized().y : 0.0f;
    const float brightness = hasSun_ ? (sunColor_.r + sunColor_.g + sunColor_.b) / 3.0f : 0.0f;
    // Falls from 1 to 0 as the sun rises and brightens. Elevation 0.2 with brightness 0.9 gives 1
    // - 0.2 * 2.2 * 0.9, about 0.6, and the factor below becomes about 1.15. Without a sun dusk is
    // 1 and the factor 1.7; a high bright sun gives 0 and 0.3.
    const float dusk = std::clamp(1.0f - elevation * 2.2f * std::min(brightness, 1.0f), 0.0f, 1.0f);
    // The window glow travels in the unused fourth float of the camera position.
    put(f.cameraPos, eye, 0.3f + 1.4f * dusk);
    const Color ambient = Scale(RenderSettings::ambientLight, RenderSettings::ambientIntensity);
    // Without a skybox the ambient colour takes the place of the sky's tint, so the upper ambient
    // comes to 1.5 + 0.3 = 1.8 times the ambient light.
    const Color skyTint = RenderSettings::skybox ? RenderSettings::skybox->color : ambient;
    // Generous ambient: walls turned from the sun must still show their colour.
    colour(f.ambientSky, Add(Scale(ambient, 1.5f), Scale(skyTint, 0.3f)));
    colour(f.ambientGround, Scale(ambient, 1.1f));

    // The lights that can reach something seen (their sphere in the view, not
    // wholly in the fog), nearest first, as many as the shader takes.
    const float fogged = RenderSettings::fog && RenderSettings::fogMode == FogMode::Linear
                             ? RenderSettings::fogEndDistance
                             : Mathf::Infinity;
    std::vector<const PointLight*> near;
    for (const PointLight& p : pointLights_) {
        // Measures to the nearest point of the light's sphere: a light 110 away with range 20
        // still counts when the fog ends at 100, since it reaches in to 90.
        if ((p.position - eye).magnitude() - p.range > fogged) continue;
        // Bounds takes a centre and a full size, so the box around the sphere is twice the range
        // on each side.
        if (!BoxVisible(frustum, Bounds(p.position, Vector3::one() * (2.0f * p.range)))) continue;
        near.push_back(&p);
    }
    std::sort(near.begin(), near.end(), [eye](const PointLight* a, const PointLight* b) {
        return (a->position - eye).sqrMagnitude() < (b->position - eye).sqrMagnitude();
    });
    const int n = std::min(kMaxPointLights, static_cast<int>(near.size()));
    // The block keeps its contents between cameras, so slots beyond n would otherwise still hold
    // an earlier camera's lights.
    std::fill(&f.pointPos[0][0], &f.pointPos[0][0] + kMaxPointLights * 4, 0.0f);
    std::fill(&f.pointColor[0][0], &f.pointColor[0][0] + kMaxPointLights * 4, 0.0f);
    reach_.clear();
    for (int i = 0; i < n; ++i) {
        const PointLight& p = *near[static_cast<size_t>(i)];
        put(f.pointPos[i], p.position, p.range);
        colour(f.pointColor[i], p.color);
        // reach_ gets the same lights in the same order as the arrays above, so an index in the
        // grid built from it is also an index into the shader's arrays.
        reach_.push_back({p.position, p.range});
    }

    // Each fragment works through the lights of its own cell of the light grid only.
    lightGrid_.Build(reach_);
    // Unit 3 is the one MeshProgram gives to uLightGrid. Unit 0 is made active again afterwards,
    // because item textures are bound to whichever unit is active.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, lightGridTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gl::LightGrid::kCells, gl::LightGrid::kCells, GL_RGBA_INTEGER,
                    GL_UNSIGNED_BYTE, lightGrid_.cells.data());
    glActiveTexture(GL_TEXTURE0);
    f.lightGridArea[0] = lightGrid_.originX;
    f.lightGridArea[1] = lightGrid_.originZ;
    // Kept as a reciprocal, so a distance from the origin times this is a number of cells: with
    // cells of 8, a distance of 20 gives 2.5.
    f.lightGridArea[2] = 1.0f / lightGrid_.cell;
    f.lightGridArea[3] = static_cast<float>(gl::LightGrid::kCells - 1);
    const float mode = !RenderSettings::fog                              ? 0.0f
                       : RenderSettings::fogMode == FogMode::Linear      ? 1.0f
                       : RenderSettings::fogMode == FogMode::Exponential ? 2.0f
                                                                         : 3.0f;
    f.fog[0] = mode;
    // The same number goes into the block and picks the row of shader variants: 0 without fog, 1
    // linear, 2 exponential, 3 for any other mode.
    fogMode_ = static_cast<int>(mode);
    f.fog[1] = RenderSettings::fogDensity;
    f.fog[2] = RenderSettings::fogStartDistance;
    f.fog[3] = RenderSettings::fogEndDistance;
    colour(f.fogColor, RenderSettings::fogColor);
}

// Splits a wide item into rectangles on the ground and adds those in view to out. Each part is a
// copy of the item that draws the whole mesh again, with clip planes cutting away what lies
// outside its rectangle; only its box, clip rectangle and features differ.
void GlRenderer::CutByLights(const Item& item, const std::vector<float>& frustum, std::vector<const Item*>& out) {
    const Vector3 lo = item.bounds.min(), hi = item.bounds.max();
    pieceScratch_.clear();
    gl::CutByLights({lo.x, lo.z}, {hi.x, hi.z}, reach_, kPieceSize, pieceScratch_);
    for (const gl::GroundPiece& p : pieceScratch_) {
        // Pointers to these parts go into out, so the container must keep its elements in place as
        // it grows, and it may be emptied only once the camera's lists are finished with.
        Item& piece = pieces_.emplace_back(item);
        // The rectangles are two-dimensional: their y is the world's z. The height is the whole
        // item's, since the cut is made on the ground only.
        const Vector3 plo{p.lo.x, lo.y, p.lo.y}, phi{p.hi.x, hi.y, p.hi.y};
        piece.bounds = Bounds((plo + phi) * 0.5f, phi - plo);
        if (!BoxVisible(frustum, piece.bounds)) {
            pieces_.pop_back();
            continue;
        }
        // A hair past its sides, so neighbouring parts leave no crack between them.
        piece.instance.clip[0] = p.lo.x - kPieceOverlap;
        piece.instance.clip[1] = p.lo.y - kPieceOverlap;
        piece.instance.clip[2] = p.hi.x + kPieceOverlap;
        piece.instance.clip[3] = p.hi.y + kPieceOverlap;
        // Worked out again for the smaller box, which is the point of cutting: a part out of reach
        // of the lights drops kPointLights. The occluder flag is copied from the whole item, so
        // the parts stay in the depth pass.
        piece.features = FeaturesFor(piece);
        piece.cut = true;
        out.push_back(&piece);
    }
}

// Switches the four clip planes, one for each side of a rectangle. clipping_ mirrors the GL state
// so that repeated calls cost nothing, which holds only if nothing else switches these planes.
// They must be off again before a shader that writes no clip distances draws, as its result would
// be undefined.
void GlRenderer::CutToRects(bool on) {
    if (on == clipping_) return;
    for (GLenum plane = GL_CLIP_DISTANCE0; plane <= GL_CLIP_DISTANCE3; ++plane) on ? glEnable(plane) : glDisable(plane);
    clipping_ = on;
}

// Tests each light's sphere against the box. Clamping the light's position to the box gives the
// nearest point: with the box from 0 to 10 in x and the light at 13, that is 10 and dx is -3. A
// light inside the box gives 0 on all axes. A sphere that only touches the box does not count.
bool GlRenderer::InLightReach(const Bounds& b) const {
    const Vector3 lo = b.min(), hi = b.max();
    for (const gl::LightGrid::Light& l : reach_) {
        // The box's nearest point to the light.
        const float dx = std::clamp(l.position.x, lo.x, hi.x) - l.position.x;
        const float dy = std::clamp(l.position.y, lo.y, hi.y) - l.position.y;
        const float dz = std::clamp(l.position.z, lo.z, hi.z) - l.position.z;
        if (dx * dx + dy * dy + dz * dz < l.range * l.range) return true;
    }
    return false;
}

// Chooses the cheapest shader variant that still draws the item correctly. It reads item.occluder,
// reach_ and the shadow planes, so those must already be set for the current camera.
unsigned GlRenderer::FeaturesFor(const Item& item) const {
    unsigned f = 0;
    if (item.texture != whiteTexture_) f |= gl::kTextured;
    if (shadowsOn_) {
        // Inside the shadow map's square (its four side planes); beyond it the map reads as lit.
        bool inside = true;
        for (size_t i = 0; i < 16 && inside; i += 4) {
            const float a = shadowPlanes_[i], bb = shadowPlanes_[i + 1], c = shadowPlanes_[i + 2];
            const Bounds& b = item.bounds;
            // Takes the corner of the box farthest along the plane's normal. If even that corner
            // is behind the plane, the whole box is. A box that only partly crosses the border
            // still counts as inside and gets its shadows.
            const float px = a >= 0 ? b.center.x + b.extents.x : b.center.x - b.extents.x;
            const float py = bb >= 0 ? b.center.y + b.extents.y : b.center.y - b.extents.y;
            const float pz = c >= 0 ? b.center.z + b.extents.z : b.center.z - b.extents.z;
            inside = a * px + bb * py + c * pz + shadowPlanes_[i + 3] >= 0.0f;
        }
        if (inside) f |= gl::kShadowed;
    }
    if (!reach_.empty() && InLightReach(item.bounds)) f |= gl::kPointLights;
    // Small on screen: lit per corner.
    if (!item.occluder) f |= gl::kVertexLit;
    return f;
}

// Fills the background behind the solid world. The skybox is dereferenced unchecked, so the caller
// must have tested it.
void GlRenderer::DrawSky(const Camera& camera, const Matrix4x4& viewProj) {
    const Material& sky = *RenderSettings::skybox;
    glUseProgram(skyProgram_);
    // The inverse lets the shader turn a place on the screen back into a direction in the world.
    const Matrix4x4 inv = viewProj.inverse();
    glUniformMatrix4fv(U(skyProgram_, "uInvViewProj"), 1, GL_FALSE, inv.m);
    SetVec3(skyProgram_, "uCameraPos", camera.transform().position());
    SetColor3(skyProgram_, "uZenith", sky.color);
    SetColor3(skyProgram_, "uHorizon", sky.horizonColor);
    SetVec3(skyProgram_, "uSunDir", hasSun_ ? sunDirection_.normalized() : Vector3::up());
    SetColor3(skyProgram_, "uSunColor", hasSun_ ? sunColor_ : Color::black());
    glUniform1i(U(skyProgram_, "uOrtho"), camera.orthographic ? 1 : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, cloudsTexture_);
    glUniform1i(U(skyProgram_, "uClouds"), 2);
    glActiveTexture(GL_TEXTURE0);
    glUniform1f(U(skyProgram_, "uTime"), Time::time());
    const float fogMode = RenderSettings::fog ? 1.0f : 0.0f;
    glUniform4f(U(skyProgram_, "uFog"), fogMode, 0, 0, 0);
    SetColor3(skyProgram_, "uFogColor", RenderSettings::fogColor);
    glEnable(GL_DEPTH_TEST);
    // Lets equal depth pass, so that a sky lying on the far plane shows where the depth buffer
    // still holds its cleared value. It goes back to GL_LESS below, which the blended items later
    // count on.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // Three vertices without any buffer: the vertex shader has to make their positions from the
    // vertex number.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    ++stats_.drawCalls;
}

// Puts the instances into the buffer in list order, so entry i belongs to items[i] and a run can
// be found by its start index. It replaces what was there, so a list's draws must come before the
// next upload.
void GlRenderer::UploadInstances(const std::vector<const Item*>& items) {
    instanceScratch_.clear();
    for (const Item* it : items) instanceScratch_.push_back(it->instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Giving the buffer new storage each time lets the driver keep the old one until the GPU is
    // done with it, rather than wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(Instance)),
                 instanceScratch_.data(), GL_STREAM_DRAW);
}

// Joins neighbours with the same mesh and the same clipping into one instanced call and returns
// the number of calls. Only neighbours are joined: meshes A A B A take three calls, so the list
// should come sorted. Textures and features do not split a run, as depth does not need them.
int GlRenderer::DrawDepthRuns(const std::vector<const Item*>& items) {
    int calls = 0;
    size_t start = 0;
    while (start < items.size()) {
        size_t end = start + 1;
        while (end < items.size() && items[end]->drawn == items[start]->drawn && items[end]->cut == items[start]->cut)
            ++end;
        const GpuMesh& mesh = *items[start]->drawn;
        CutToRects(items[start]->cut);
        // start is the run's place in the instance buffer, which is right only while items lines
        // up with the last upload from its first entry.
        BindInstances(mesh, start);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - start));
        ++calls;
        start = end;
    }
    CutToRects(false);
    glBindVertexArray(0);
    return calls;
}

// Writes only depth, so that the lit pass can reject hidden fragments before it shades them. The
// items must be the front part of the list last given to UploadInstances.
void GlRenderer::DrawDepth(const std::vector<const Item*>& items, const Matrix4x4& viewProj) {
    if (items.empty()) return;
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(U(depthProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise here, the opposite of GL's default; without this, culling would
    // remove the visible sides.
    glFrontFace(GL_CW);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    stats_.drawCalls += DrawDepthRuns(items);
    // The mask also applies to later draws and clears, so colour must be switched on again here.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws the uploaded list with shading. writeDepthFrom is the index of the first item the depth
// pass left out; it matters only for Pass::AfterDepth.
void GlRenderer::DrawItems(const std::vector<const Item*>& items, Pass pass, size_t writeDepthFrom) {
    if (items.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    if (pass == Pass::Blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        // The depth pass wrote the nearest surface: only fragments on it are shaded.
        glDisable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    }
    // Runs of the same program, mesh and texture go in one instanced call
    // (blended items keep their far-to-near order, so their runs are short).
    GLuint program = 0;
    size_t start = 0;
    while (start < items.size()) {
        const Item& first = *items[start];
        size_t end = start + 1;
        // occluder is part of the test, although it changes no GL state by itself, so that a run
        // always begins exactly at writeDepthFrom. The comparison with start below depends on
        // that; once it turns depth writes on they stay on, since the remaining items were left
        // out too.
        while (end < items.size() && items[end]->drawn == first.drawn && items[end]->texture == first.texture &&
               items[end]->features == first.features && items[end]->occluder == first.occluder &&
               items[end]->cut == first.cut)
            ++end;
        CutToRects(first.cut);
        // What the depth pass left out writes its own depth.
        if (pass == Pass::AfterDepth && start == writeDepthFrom) glDepthMask(GL_TRUE);
        // program starts at 0, which no linked program has, so the first run always sets it.
        if (MeshProgram(first.features) != program) {
            program = MeshProgram(first.features);
            glUseProgram(program);
        }
        const GpuMesh& mesh = *first.drawn;
        // Points the instance attributes at the run's first entry in the buffer.
        BindInstances(mesh, start);
        glBindTexture(GL_TEXTURE_2D, items[start]->texture);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - start));
        stats_.triangles += static_cast<long>(mesh.indexCount / 3) * static_cast<long>(end - start);
        ++stats_.drawCalls;
        start = end;
    }
    stats_.instances += static_cast<int>(items.size());
    CutToRects(false);
    glBindVertexArray(0);
    // Leaves the usual depth state behind; the blended pass does not set the depth function
    // itself.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Builds all particles and lines as quads in one vertex buffer, ordered as blended systems, then
// lines, then additive systems, and draws it in two calls that differ only in the blend function.
void GlRenderer::DrawParticles(const Camera& camera, const Matrix4x4& viewProj, const std::vector<float>& frustum) {
    const Transform& eyeT = camera.transform();
    const Vector3 eye = eyeT.position(), right = eyeT.right(), up = eyeT.up();
    struct Batch {
        const ParticleSystem* system;
        float distance;
    };
    std::vector<Batch> blended, additive;
    for (const ParticleSystem* ps : particleSystems_) {
        if ((camera.cullingMask & (1 << ps->gameObject().layer())) == 0) continue;
        (ps->blend == ParticleBlend::Additive ? additive : blended)
            .push_back({ps, (ps->transform().position() - eye).sqrMagnitude()});
    }
    std::vector<const LineRenderer*> lines;
    for (const SceneIndex::RendererEntry& e : index_->renderers())
        if (e.kind == SceneIndex::RendererKind::Line && e.renderer->isActiveAndEnabled() &&
            (camera.cullingMask & (1 << e.renderer->gameObject().layer())) != 0)
            lines.push_back(static_cast<const LineRenderer*>(e.renderer));
    if (blended.empty() && additive.empty() && lines.empty()) return;
    // Only blended systems need an order, far to near; additive light sums to the same result in
    // any order. The order is between whole systems, and the particles inside one keep their own.
    std::sort(blended.begin(), blended.end(), [](const Batch& a, const Batch& b) { return a.distance > b.distance; });

    particleScratch_.clear();
    // Adds four corners in order around the quad. A solid quad has all its texture coordinates at
    // 0.5, so it takes the one value at the middle of the particle's shape and gets no soft edges.
    const auto quad = [this](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col, bool solid) {
        const float u0 = solid ? 0.5f : 0.0f, u1 = solid ? 0.5f : 1.0f;
        particleScratch_.push_back({a.x, a.y, a.z, u0, u0, col.r, col.g, col.b, col.a});
        particleScratch_.push_back({b.x, b.y, b.z, u1, u0, col.r, col.g, col.b, col.a});
        particleScratch_.push_back({c.x, c.y, c.z, u1, u1, col.r, col.g, col.b, col.a});
        particleScratch_.push_back({d.x, d.y, d.z, u0, u1, col.r, col.g, col.b, col.a});
    };
    const auto emit = [&](const ParticleSystem& ps) {
        const bool local = ps.simulationSpace == ParticleSystemSimulationSpace::Local;
        // Particles simulated in local space follow the system and need its matrix. Those in world
        // space are stored where they are drawn.
        const Matrix4x4 toWorld = local ? LocalToWorld(ps.transform()) : Matrix4x4::identity();
        const Color tint = ps.tint;
        for (const Particle& p : ps.particles()) {
            const Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            const float h = p.size * 0.5f;
            if (!BoxVisible(frustum, Bounds(c, Vector3{p.size, p.size, p.size}))) continue;
            // The camera's own right and up vectors span the quad, so it always faces the viewer.
            const Vector3 r = right * h, u = up * h;
            quad(c - r - u, c + r - u, c + r + u, c - r + u, Mul(p.color, tint), false);
            ++stats_.particles;
        }
    };
    for (const Batch& b : blended) emit(*b.system);
    for (const LineRenderer* line : lines) {
        const int n = line->positionCount();
        // A loop has one more segment, from the last point back to the first, which the remainder
        // below handles. With no points the count is 0 or -1, and nothing is drawn.
        const int segments = line->loop ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = line->WorldPosition(i), b = line->WorldPosition((i + 1) % n);
            // Where the segment starts and ends along the line: with 5 points, segment 1 runs from
            // 0.25 to 0.5. Width and colour are blended from these. The test for n keeps the
            // division from being by zero.
            const float ta = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            const float tb = n > 1 ? static_cast<float>(i + 1) / static_cast<float>(n - 1) : 1.0f;
            const Vector3 dir = b - a;
            // At right angles to both the segment and the direction to the eye, so the flat strip
            // turns its broad side to the camera.
            Vector3 side = Vector3::Cross(dir, eye - (a + b) * 0.5f).normalized();
            const Color ca = Color::Lerp(line->startColor, line->endColor, ta);
            const Color cb = Color::Lerp(line->startColor, line->endColor, tb);
            const float wa = Mathf::Lerp(line->startWidth, line->endWidth, ta) * 0.5f;
            const float wb = Mathf::Lerp(line->startWidth, line->endWidth, tb) * 0.5f;
            // A quad has a single colour, so each segment takes the one at its middle; a gradient
            // along a line goes in steps.
            const Color mid = Color::Lerp(ca, cb, 0.5f);
            quad(a - side * wa, b - side * wb, b + side * wb, a + side * wa, mid, true);
        }
    }
    // Four vertices make a quad. This count marks where the additive part begins.
    const size_t blendedQuads = particleScratch_.size() / 4;
    for (const Batch& b : additive) emit(*b.system);
    const size_t totalQuads = particleScratch_.size() / 4;
    if (totalQuads == 0) return;

    // May have to grow the shared index buffer, so it comes before the draws that read six indices
    // for each quad.
    EnsureIndexCapacity(totalQuads);
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(U(particleProgram_, "uViewProj"), 1, GL_FALSE, viewProj.m);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(ParticleVertex)),
                 particleScratch_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by solid things but write no depth, so they do not cut holes in each
    // other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (blendedQuads > 0) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(blendedQuads * 6), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    if (totalQuads > blendedQuads) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        // The offset is in bytes: after 100 blended quads it is 100 * 6 * 4 = 2400.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((totalQuads - blendedQuads) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(blendedQuads * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

// Adds a label for each text that can be seen, with its place and size in window pixels.
// RenderFrame empties the list first and sorts it at the end.
void GlRenderer::CollectLabels(const Camera& camera) {
    const Rect view = camera.pixelRect();
    const Vector3 eye = camera.transform().position();
    for (const TextMesh* tm : index_->textMeshes()) {
        if (!tm->isActiveAndEnabled() || tm->text.empty()) continue;
        if ((camera.cullingMask & (1 << tm->gameObject().layer())) == 0) continue;
        Color color = tm->color;
        // A renderer on the same object can hide the text or tint it with its material. Without
        // one the text keeps its own colour.
        if (const Renderer* r = tm->GetComponent<Renderer>()) {
            if (!r->enabled()) continue;
            if (const MaterialPtr m = r->sharedMaterial()) color = Mul(color, m->color);
        }
        const Transform& t = tm->transform();
        const Vector3 at = t.position();
        const Vector3 s = camera.WorldToScreenPoint(at);
        if (s.z <= camera.nearClipPlane || s.z >= camera.farClipPlane) continue;
        // Only the anchor is known here, and the text may stretch far from it. So a label is kept
        // up to a whole view beyond each edge: for a view 800 wide starting at 0, from -800 to
        // 1600.
        if (s.x < view.x - view.width || s.x > view.xMax() + view.width || s.y < view.y - view.height ||
            s.y > view.yMax() + view.height)
            continue;
        const float worldHeight =
            tm->characterSize * 0.1f * static_cast<float>(tm->fontSize > 0 ? tm->fontSize : 13) * t.lossyScale().y;
        // Projects a second point one text height above the first. The distance between the two on
        // the screen is the height in pixels, so perspective and tilt are counted.
        const Vector3 top = camera.WorldToScreenPoint(at + t.up() * worldHeight);
        const float pixels = std::hypot(top.x - s.x, top.y - s.y);
        // Too small to read. At the other end the height is capped at 400 pixels, so a text right
        // before the camera does not ask for huge letters.
        if (pixels < 3.0f) continue;
        WorldLabel label;
        label.text = tm->text;
        // Screen points count up from the bottom and labels down from the top: 100 in a window 720
        // high becomes 620.
        label.position = {s.x, static_cast<float>(screenHeight_) - s.y};
        label.pixelHeight = std::min(pixels, 400.0f);
        label.color = color;
        label.anchor = tm->anchor;
        label.alignment = tm->alignment;
        label.lineSpacing = tm->lineSpacing;
        label.depth = (at - eye).magnitude();
        labels_.push_back(std::move(label));
    }
}

// Draws the prepared items for one camera, to the screen or to its target texture. PrepareFrame
// must have run. Camera::current is set for the duration and put back on both ways out.
void GlRenderer::DrawCamera(Camera& camera, bool toScreen) {
    Camera* const previous = Camera::current;
    Camera::current = &camera;
    // The sun's shadows for a perspective view of the screen.
    shadowsOn_ = false;
    // Comes before the camera's framebuffer is bound and its viewport set, so the shadow pass is
    // free to use its own.
    if (toScreen && !camera.orthographic && hasSun_) RenderShadowMap(camera);
    Target* target = nullptr;
    if (!toScreen) {
        target = TargetFor(camera.targetTexture);
        if (target == nullptr) {
            Camera::current = previous;
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    }
    ++stats_.cameras;
    Rect r = camera.pixelRect();
    // pixelRect is in window pixels, so it must shrink along with the smaller picture: at scale
    // 0.5 an x of 100 becomes 50.
    if (toScreen && screenFbo_ != 0)
        r = {r.x * screenScale_, r.y * screenScale_, r.width * screenScale_, r.height * screenScale_};
    const int x = Mathf::RoundToInt(r.x), y = Mathf::RoundToInt(r.y);
    const int w = std::max(1, Mathf::RoundToInt(r.width)), h = std::max(1, Mathf::RoundToInt(r.height));
    glViewport(x, y, w, h);
    // glClear ignores the viewport. Without the scissor a camera that covers part of the screen
    // would wipe the others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    ClearFor(camera);

    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const std::vector<float> frustum = FrustumPlanes(viewProj);
    SetLights(camera, frustum);
    // Also writes to the frame's data, so it stands with SetLights before the upload below;
    // changes made to frame_ after that would not reach the shaders for this camera.
    SetShadowUniforms();
    std::copy(std::begin(viewProj.m), std::end(viewProj.m), frame_.viewProj);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof frame_, &frame_, GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo_);

    const Vector3 eye = camera.transform().position();
    // What lies wholly in the fog, or past its own draw distance, is not drawn.
    const float fogged = RenderSettings::fog && RenderSettings::fogMode == FogMode::Linear
                             ? RenderSettings::fogEndDistance
                             : Mathf::Infinity;
    // Pixels a metre spans at a metre's distance (or anywhere, seen square on).
    const float pixelsPerMetre =
        camera.orthographic ? static_cast<float>(h) / (2.0f * camera.orthographicSize)
                            : static_cast<float>(h) / (2.0f * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f));
    std::vector<const Item*> opaque, blended;
    // The parts belong to one camera only; those of the last one are no longer pointed to.
    pieces_.clear();
    for (Item& item : items_) {
        if ((camera.cullingMask & (1 << item.layer)) == 0) continue;
        const float distance = (item.bounds.center - eye).magnitude();
        // The nearest the item can be, taking half the diagonal of its box as a sphere. It is
        // negative when the camera is inside that sphere.
        const float near = distance - item.bounds.extents.magnitude();
        if (near > fogged || (item.maxDistance > 0.0f && near > item.maxDistance) ||
            !BoxVisible(frustum, item.bounds)) {
            ++stats_.culled;
            continue;
        }
        // The item's radius in pixels. In a view 1080 high with a 60 degree field, a metre spans
        // about 935 pixels at a metre's distance, so radius 1 at 50 metres gives about 19: the
        // first coarser form, and no place in the depth pass. The near plane keeps the distance
        // from reaching zero when the camera sits in the item.
        const float pixels =
            item.radius * pixelsPerMetre / (camera.orthographic ? 1.0f : std::max(distance, camera.nearClipPlane));
        if (item.coarse[0] != nullptr) ChooseDetail(item, pixels);
        // Must be set before FeaturesFor, which reads it to choose lighting per corner.
        item.occluder = pixels >= kOccluderPixels;
        item.features = FeaturesFor(item);
        if ((item.features & gl::kPointLights) != 0 && item.occluder && !item.blended &&
            std::max(item.bounds.extents.x, item.bounds.extents.z) > kCutSize) {
            // The parts go into the list in place of the item, so each sorts under its own
            // features.
            CutByLights(item, frustum, opaque);
            continue;
        }
        (item.blended ? blended : opaque).push_back(&item);
    }
    // Runs of one program, mesh and texture for instancing, near to far inside
    // a run so hidden fragments fail the depth test before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [eye](const Item* a, const Item* b) {
        // Large items come first because the depth pass takes the front part of this list, and
        // DrawItems turns depth writes on at the single point where they end. The order of the
        // other keys only serves to bring equal states together.
        if (a->occluder != b->occluder) return a->occluder;
        if (a->features != b->features) return a->features < b->features;
        if (a->cut != b->cut) return b->cut;
        if (a->drawn != b->drawn) return a->drawn < b->drawn;
        if (a->texture != b->texture) return a->texture < b->texture;
        return (a->bounds.center - eye).sqrMagnitude() < (b->bounds.center - eye).sqrMagnitude();
    });
    // Blending needs what lies behind to be drawn first, so distance is the only key here, at the
    // cost of shorter runs.
    std::sort(blended.begin(), blended.end(), [eye](const Item* a, const Item* b) {
        return (a->bounds.center - eye).sqrMagnitude() > (b->bounds.center - eye).sqrMagnitude();
    });
    // Depth first, then the lit pass with the depth already known: every pixel
    // of the solid world is shaded once, however many surfaces lie behind it.
    const auto mark = [this, toScreen](double PassTimes::*pass) {
        if (toScreen) MarkPass(pass);
    };
    // Starts the clocks, so the culling and sorting above are not charged to the depth pass.
    mark(nullptr);
    UploadInstances(opaque);
    // If no item is small this is the end of the list, and DrawItems never reaches the index, so
    // depth writes stay off.
    const auto small = std::find_if(opaque.begin(), opaque.end(), [](const Item* i) { return !i->occluder; });
    DrawDepth({opaque.begin(), small}, viewProj);
    mark(&PassTimes::depth);
    DrawItems(opaque, Pass::AfterDepth, static_cast<size_t>(small - opaque.begin()));
    mark(&PassTimes::lit);
    // The sky after the solid world: only what it leaves uncovered is shaded.
    if (camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox) DrawSky(camera, viewProj);
    mark(&PassTimes::sky);
    DrawParticles(camera, viewProj, frustum);
    // Overwrites the opaque instances, so it can only come after their last draw.
    UploadInstances(blended);
    DrawItems(blended, Pass::Blended);
    mark(&PassTimes::effects);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);

    if (target != nullptr) {
        // The engine keeps the picture too, for ReadPixels and headless-style checks.
        std::vector<Color32>& px = camera.targetTexture->WritePixels();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Waits until the GPU has finished this camera's picture, which makes each camera with a
        // target texture costly.
        glReadPixels(0, 0, target->width, target->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        // Labels are placed in window coordinates, so only cameras on the screen add any.
        CollectLabels(camera);
    }
    Camera::current = previous;
}

// Draws the whole frame: cameras with a target texture first, so that materials on the screen can
// show this frame's pictures and not the last one's. The size is kept at 1 by 1 or more, as for a
// minimised window.
void GlRenderer::RenderFrame(World& world, int screenWidth, int screenHeight) {
    stats_ = {};
    labels_.clear();
    screenWidth_ = std::max(1, screenWidth);
    screenHeight_ = std::max(1, screenHeight);
    PrepareFrame(world);
    const std::vector<Camera*> cameras = Camera::allCameras();
    for (Camera* cam : cameras)
        if (cam->targetTexture) DrawCamera(*cam, false);
    // A render scale below 1 draws the 3D view into a smaller picture, stretched over the window after.
    PrepareScaledScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, screenWidth_, screenHeight_);
    // The whole surface is cleared once, with the scissor off, because cameras clear only their
    // own rectangles and some do not clear at all.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : cameras)
        if (!cam->targetTexture) DrawCamera(*cam, true);
    // Restarts the clocks, so label collection after the last pass is not charged to the upscale.
    MarkPass(nullptr);
    PresentScaledScreen();
    MarkPass(&PassTimes::upscale);
    // Far labels come first so that nearer ones are drawn over them. The stable sort keeps labels
    // at equal depth in the same order from frame to frame, without flicker.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const WorldLabel& a, const WorldLabel& b) { return a.depth > b.depth; });
}

// Draws one camera on its own. The lists are reused if they were prepared in this frame for the
// same world, so things moved since then are still drawn in their earlier pose.
void GlRenderer::RenderCamera(World& world, Camera& camera) {
    if (preparedFrame_ != Time::frameCount() || world_ != &world) PrepareFrame(world);
    DrawCamera(camera, !camera.targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the window's picture with the bottom row first, as GL reads it. Returns false if GL
// reports an error while reading.
bool GlRenderer::ReadScreen(std::vector<Color32>& pixels, int& width, int& height) const {
    width = screenWidth_;
    height = screenHeight_;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Empties the queue of older errors, so that the check at the end speaks only for this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Reads the back buffer of the window, so it must be called before the buffers are swapped;
    // after that its contents are undefined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The window's alpha channel may hold anything, or not exist, so the picture is made opaque.
    for (Color32& p : pixels) p.a = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace fc
