#pragma once
// Draws the scene with OpenGL 3.3 core: every visible renderer with its mesh
// and material colour, lit by the sun and the nearest point lights, the sky
// gradient, particles as camera-facing quads, line strips, and cameras into
// render textures. Meshes are drawn instanced, one call per mesh and texture,
// after a frustum test on each renderer's world box; the solid world's depth is
// drawn first, so the lit pass shades each pixel once. Needs a current context.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backends/gl/gl_culling.h"
#include "engine/backends/gl/gl_light_grid.h"
#include "engine/backends/gl/gl_light_pieces.h"
#include "engine/backends/gl/gl_shaders.h"
#include "engine/core/math.h"
#include "engine/render/matrix4x4.h"
#include "engine/render/pass_times.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture2d.h"

namespace fc {

class Camera;
class GameObject;
class Mesh;
class ParticleSystem;
class Renderer;
class SceneIndex;
class World;

// A TextMesh as the screen shows it, for the UI layer to write.
struct WorldLabel {
    std::string text;
    Vector2 position;  // the anchor point, pixels from the top-left
    float pixelHeight = 16.0f;
    Color color;
    TextMesh::Anchor anchor = TextMesh::Anchor::UpperLeft;
    TextMesh::Alignment alignment = TextMesh::Alignment::Left;
    float lineSpacing = 1.0f;
    float depth = 0.0f;  // distance from the camera, far ones are written first
};

struct DrawStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;   // mesh renderers drawn
    long triangles = 0;  // of the mesh renderers drawn lit (not the depth or shadow passes)
    int culled = 0;      // left out by the frustum test
    int particles = 0;
    int shadowDrawCalls = 0;
    int shadowCasters = 0;  // renderers drawn into the sun's shadow map
    int shadowRedraws = 0;  // times the settled casters' map was drawn again
    // Each pass of the screen's cameras, waited for to its end (GlRenderer::measureShadows):
    // on the clock, and as the process's processor time.
    PassTimes wall, cpu;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Every enabled camera: those with a target texture first, then the screen by depth.
    void RenderFrame(World& world, int screenWidth, int screenHeight);
    // One camera into its target now (Camera::Render from game code).
    void RenderCamera(World& world, Camera& camera);

    // The default framebuffer, bottom-up RGBA, opaque.
    bool ReadScreen(std::vector<Color32>& pixels, int& width, int& height) const;
    // A GL texture showing this texture (render targets drawn here show their
    // own colour buffer); 0 when there is nothing to show. Rows run bottom-up.
    GLuint TextureFor(const TexturePtr& texture);

    const std::vector<WorldLabel>& labels() const { return labels_; }
    const DrawStats& stats() const { return stats_; }
    // Waits for the GPU after each pass of the screen's cameras so their times
    // are measured whole, into stats() (benchmarks only).
    bool measureShadows = false;

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> mesh;
        unsigned version = ~0u;
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> texture;
        unsigned version = ~0u;
        GLuint id = 0;
    };
    struct Target {
        std::weak_ptr<Texture> texture;
        int width = 0, height = 0;
        GLuint fbo = 0, color = 0, depth = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];
        float uvST[4];
        // The rectangle of the ground it is cut to (x, z from; x, z to): all of it, unless drawn in parts.
        float clip[4] = {-kUncut, -kUncut, kUncut, kUncut};
        static constexpr float kUncut = 1e9f;
    };
    struct Item {
        GpuMesh* mesh;
        // What a pass draws: the mesh, or one of its coarser forms where it is drawn small.
        GpuMesh* drawn = nullptr;
        GpuMesh* coarse[2] = {nullptr, nullptr};
        float radius = 0.0f;  // the largest half-extent of its world box
        GLuint texture;
        Instance instance;
        Bounds bounds;
        int layer;
        bool blended;
        bool castShadows = true;
        float maxDistance = 0.0f;  // 0: no limit
        // Who drew it and in which pose; settled once it has kept that pose a while.
        const Renderer* source = nullptr;
        unsigned version = 0;
        bool settled = false;
        unsigned features = 0;  // the lit program it is drawn with (gl::MeshFeatures), per camera
        bool occluder = true;   // drawn in the camera's depth pass
        bool cut = false;       // a part of a larger item, cut to its instance's rectangle
    };
    // Each renderer's world pose and box as last worked out, and how long it has kept them.
    struct Steady {
        unsigned version = 0;  // of its transform
        const Mesh* mesh = nullptr;
        unsigned meshVersion = 0;
        Matrix4x4 model;
        Bounds bounds;
        int since = 0, seen = 0;  // frame numbers
    };
    struct PointLight {
        Vector3 position;
        float range;
        Color color;  // times intensity
    };
    struct ParticleVertex {
        float x, y, z, u, v, r, g, b, a;
    };

    void PrepareFrame(World& world);
    // With measureShadows, waits for the GPU and adds the time since the last mark to that pass (none: only marks).
    void MarkPass(double PassTimes::*pass);
    // The sun's shadow map (gl_shadows.cpp): a square of the world in front
    // of the camera, seen from the sun, and the clouds' noise picture.
    void CreateShadowResources();
    void DeleteShadowResources();
    void RenderShadowMap(const Camera& camera);
    void MakeShadowMap(GLuint& texture, GLuint& fbo) const;
    // Casters into a shadow map's depth (cleared first, or drawn over what it holds).
    void DrawShadowCasters(GLuint fbo, const std::vector<const Item*>& casters, const Matrix4x4& lightViewProj,
                           bool clear);
    void SetShadowUniforms();
    // The render scale (gl_shadows.cpp): the smaller picture the screen's cameras draw into.
    void PrepareScaledScreen();
    void PresentScaledScreen();
    void DrawCamera(Camera& camera, bool toScreen);
    void DrawSky(const Camera& camera, const Matrix4x4& viewProj);
    enum class Pass { AfterDepth, Blended };
    // The items' instance data into the instance buffer, in their order.
    void UploadInstances(const std::vector<const Item*>& items);
    // Depth only through the current program, one instanced call per run of a
    // mesh, instances as uploaded; returns the calls made.
    int DrawDepthRuns(const std::vector<const Item*>& items);
    // The depth pre-pass of a camera's solid world (instances uploaded).
    void DrawDepth(const std::vector<const Item*>& items, const Matrix4x4& viewProj);
    // Lit and textured (instances uploaded): the solid world over its depth, or blended far to near.
    // Items from writeDepthFrom on (left out of the depth pass) write their depth as they are shaded.
    void DrawItems(const std::vector<const Item*>& items, Pass pass, size_t writeDepthFrom = 0);
    void DrawParticles(const Camera& camera, const Matrix4x4& viewProj, const std::vector<float>& frustum);
    void CollectLabels(const Camera& camera);
    // The sun, the ambient, the fog and the point lights that reach the view (its frustum's planes).
    void SetLights(const Camera& camera, const std::vector<float>& frustum);
    // A large item a point light reaches, as parts cut to the ground's rectangles (gl_light_pieces.h):
    // those in view go to `out`, each with the least its own part needs.
    void CutByLights(const Item& item, const std::vector<float>& frustum, std::vector<const Item*>& out);
    // Draws from now on end at their instances' rectangles (only parts of cut items need it: it costs every corner).
    void CutToRects(bool on);
    // Whether a box meets the reach of a point light the view takes.
    bool InLightReach(const Bounds& box) const;
    // The least the lit program needs for an item to look as it would with everything on.
    unsigned FeaturesFor(const Item& item) const;
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    // The lit mesh's program with these features (gl::MeshFeatures) for this camera's fog.
    GLuint MeshProgram(unsigned features);
    // Picks what the item is drawn with when it spans this many pixels (or shadow texels) across its radius.
    static void ChooseDetail(Item& item, float pixels);
    // The mesh's vertex arrays with the instance attributes starting at instanceScratch_[first].
    void BindInstances(const GpuMesh& mesh, size_t first);
    Target* TargetFor(const std::shared_ptr<RenderTexture>& texture);
    void EnsureIndexCapacity(size_t quads);

    // The lit mesh's programs by fog mode and features, made on first use.
    GLuint meshPrograms_[4][gl::kMeshVariants] = {};
    int fogMode_ = 0;  // this camera's (0 none, 1 linear, 2 exponential, 3 squared)
    GLuint frameUbo_ = 0;
    gl::FrameBlock frame_{};
    std::vector<gl::LightGrid::Light> reach_;  // the point lights the view takes, as sent to the shader
    std::vector<float> shadowPlanes_;          // the sun's view of the shadow map, its frustum's planes
    GLuint depthProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
    GLuint instanceVbo_ = 0, emptyVao_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0, particleEbo_ = 0;
    size_t particleQuadCapacity_ = 0;
    GLuint whiteTexture_ = 0;
    GLuint lightGridTexture_ = 0;
    gl::LightGrid lightGrid_;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0, cloudsTexture_ = 0;
    // The settled casters' own map, and what it was drawn from; the map the mesh shader reads this frame.
    GLuint settledFbo_ = 0, settledTexture_ = 0, shadowSampled_ = 0;
    uint64_t settledKey_ = 0;
    bool settledValid_ = false;
    // Whether the frame's map holds the settled one but for the squares last frame's moving casters covered.
    bool shadowCopyValid_ = false;
    std::vector<gl::TexelRect> shadowDirty_;
    std::unordered_map<const Renderer*, Steady> steady_;
    int shadowSize_ = 1024;
    bool shadowsOn_ = false;
    Matrix4x4 shadowMatrix_;
    GLuint screenFbo_ = 0;  // the frame's 3D target: the scaled picture, or 0 for the window
    GLuint scaledFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    int scaledWidth_ = 0, scaledHeight_ = 0;
    float screenScale_ = 1.0f;

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    // The primitives that have coarser forms, and those forms.
    struct Coarser {
        const Mesh* of;
        std::shared_ptr<Mesh> detail[2];
    };
    std::vector<Coarser> coarser_;  // a few: looked through, not hashed
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::unordered_map<const Texture*, Target> targets_;

    // The frame's scene, shared by every camera that draws it.
    World* world_ = nullptr;
    SceneIndex* index_ = nullptr;
    std::vector<Item> items_;
    std::deque<Item> pieces_;  // this camera's parts of cut items (they keep their place as more are added)
    std::vector<gl::GroundPiece> pieceScratch_;
    bool clipping_ = false;
    std::vector<PointLight> pointLights_;
    bool hasSun_ = false;
    Vector3 sunDirection_{0, -1, 0};
    Color sunColor_ = Color::black();
    std::vector<const ParticleSystem*> particleSystems_;
    std::unordered_set<const GameObject*> lampObjects_;
    int preparedFrame_ = -1;
    std::chrono::steady_clock::time_point passStart_;
    double passCpuStart_ = 0.0;
    int screenWidth_ = 1, screenHeight_ = 1;

    std::vector<Instance> instanceScratch_;
    std::vector<ParticleVertex> particleScratch_;
    std::vector<WorldLabel> labels_;
    DrawStats stats_;
};

}  // namespace fc
