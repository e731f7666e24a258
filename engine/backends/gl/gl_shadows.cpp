// The sun's shadow map, the sky's clouds and the render scale's smaller screen.
// Each screen camera first draws the opaque world's depth as the sun sees it,
// over a square in front of the camera (moved in steps of whole shadow texels
// so edges do not crawl as the camera moves); the mesh shader then darkens
// sunlight where that depth is nearer the sun, with the map's filtered
// comparison softening the edges. What has stood still (buildings, trees,
// parked cars) is drawn into a map of its own only when the square steps on or
// one of them moves; each frame starts from a copy of it and adds what moves.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/backends/gl/gl_culling.h"
#include "engine/backends/gl/gl_renderer.h"
#include "engine/backends/gl/gl_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/scene/transform.h"

namespace fc {
namespace {

// How far the shadows reach: a square of this half-size, centred this far
// ahead of the camera, covers the street the player looks along.
constexpr float kShadowHalfSize = 55.0f;
constexpr float kShadowAhead = 35.0f;
constexpr float kSunDistance = 250.0f;
// The sun's view moves in steps of this many shadow texels (about 3.4 m) and
// this many metres of depth, so the settled casters' map is redrawn only when
// the camera has gone some way.
constexpr float kShadowStepTexels = 32.0f;
constexpr float kShadowDepthStep = 8.0f;

// A tiling value-noise picture in a few octaves, the clouds' raw shapes.
std::vector<uint8_t> CloudNoise(int size) {
    std::vector<float> acc(static_cast<size_t>(size * size), 0.0f);
    uint32_t state = 0x9e3779b9u;
    float weight = 0.5f, total = 0.0f;
    for (int cells = 4; cells <= 32; cells *= 2) {
        std::vector<float> lattice(static_cast<size_t>(cells * cells));
        for (float& v : lattice) {
            state = state * 1664525u + 1013904223u;
            v = static_cast<float>(state >> 8) / 16777216.0f;
        }
        const auto at = [&](int x, int y) {
            return lattice[static_cast<size_t>(((y % cells + cells) % cells) * cells + (x % cells + cells) % cells)];
        };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float fx = static_cast<float>(x) * cells / size, fy = static_cast<float>(y) * cells / size;
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                float tx = fx - ix, ty = fy - iy;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
                const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
                acc[static_cast<size_t>(y * size + x)] += weight * (top + (bottom - top) * ty);
            }
        total += weight;
        weight *= 0.5f;
    }
    std::vector<uint8_t> bytes(acc.size());
    for (size_t i = 0; i < acc.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::clamp(acc[i] / total, 0.0f, 1.0f) * 255.0f);
    return bytes;
}

Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    const Vector3 f = (target - eye).normalized();
    const Vector3 r = Vector3::Cross(f, up).normalized();
    const Vector3 u = Vector3::Cross(r, f);
    Matrix4x4 m = Matrix4x4::identity();
    m(0, 0) = r.x, m(0, 1) = r.y, m(0, 2) = r.z, m(0, 3) = -Vector3::Dot(r, eye);
    m(1, 0) = u.x, m(1, 1) = u.y, m(1, 2) = u.z, m(1, 3) = -Vector3::Dot(u, eye);
    m(2, 0) = -f.x, m(2, 1) = -f.y, m(2, 2) = -f.z, m(2, 3) = Vector3::Dot(f, eye);
    return m;
}

}  // namespace

void GlRenderer::MakeShadowMap(GLuint& texture, GLuint& fbo) const {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map's edges the depth is the farthest: lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::CreateShadowResources() {
    MakeShadowMap(shadowTexture_, shadowFbo_);
    MakeShadowMap(settledTexture_, settledFbo_);
    shadowSampled_ = shadowTexture_;

    constexpr int kClouds = 256;
    const std::vector<uint8_t> clouds = CloudNoise(kClouds);
    glGenTextures(1, &cloudsTexture_);
    glBindTexture(GL_TEXTURE_2D, cloudsTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kClouds, kClouds, 0, GL_RED, GL_UNSIGNED_BYTE, clouds.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // The nearest of the mip chain: soft noise shows no step between its levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::PrepareScaledScreen() {
    const float scale = std::clamp(RenderSettings::renderScale, 0.25f, 1.0f);
    if (scale >= 0.999f) {
        screenFbo_ = 0;
        screenScale_ = 1.0f;
        return;
    }
    const int w = std::max(1, static_cast<int>(std::lround(screenWidth_ * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(screenHeight_ * scale)));
    if (screenColor_ == 0) {
        glGenFramebuffers(1, &scaledFbo_);
        glGenRenderbuffers(1, &screenColor_);
        glGenRenderbuffers(1, &screenDepth_);
    }
    if (w != scaledWidth_ || h != scaledHeight_) {
        glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scaledWidth_ = w;
        scaledHeight_ = h;
    }
    screenFbo_ = scaledFbo_;
    screenScale_ = static_cast<float>(w) / static_cast<float>(screenWidth_);
}

void GlRenderer::PresentScaledScreen() {
    if (screenFbo_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, scaledWidth_, scaledHeight_, 0, 0, screenWidth_, screenHeight_, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    screenFbo_ = 0;
}

void GlRenderer::DeleteShadowResources() {
    if (scaledFbo_ != 0) glDeleteFramebuffers(1, &scaledFbo_);
    if (screenColor_ != 0) glDeleteRenderbuffers(1, &screenColor_);
    if (screenDepth_ != 0) glDeleteRenderbuffers(1, &screenDepth_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &settledFbo_);
    glDeleteTextures(1, &settledTexture_);
    glDeleteTextures(1, &cloudsTexture_);
}

void GlRenderer::DrawShadowCasters(GLuint fbo, const std::vector<const Item*>& casters, const Matrix4x4& lightViewProj,
                                   bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    if (casters.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces: thin props and open boxes still cast.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uViewProj"), 1, GL_FALSE, lightViewProj.m);
    UploadInstances(casters);
    stats_.shadowDrawCalls += DrawDepthRuns(casters);
    stats_.shadowCasters += static_cast<int>(casters.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::RenderShadowMap(const Camera& camera) {
    const Transform& eyeT = camera.transform();
    Vector3 ahead = eyeT.forward();
    ahead.y = 0;
    ahead = ahead.sqrMagnitude() > 1e-4f ? ahead.normalized() : Vector3::forward();
    Vector3 centre = eyeT.position() + ahead * kShadowAhead;
    centre.y = 0;
    const Vector3 toSun = sunDirection_.normalized();
    if (toSun.y < 0.05f) return;  // a sun on the horizon casts no useful shadow
    const Vector3 up = std::fabs(toSun.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // The sun's view turns only with the sun; it slides over the town in steps of
    // whole texels (so edges do not crawl as the camera moves), a few metres at a
    // time (so the settled casters' depth keeps for many frames).
    Matrix4x4 view = LookAt(toSun * kSunDistance, Vector3::zero(), up);
    const float texel = 2.0f * kShadowHalfSize / static_cast<float>(shadowSize_);
    const float step = texel * kShadowStepTexels;
    const Vector3 c = view.MultiplyPoint3x4(centre);
    view(0, 3) -= std::round(c.x / step) * step;
    view(1, 3) -= std::round(c.y / step) * step;
    view(2, 3) -= std::round((c.z + kSunDistance) / kShadowDepthStep) * kShadowDepthStep;
    const Matrix4x4 proj = Matrix4x4::Ortho(-kShadowHalfSize, kShadowHalfSize, -kShadowHalfSize, kShadowHalfSize, 1.0f,
                                            kSunDistance * 2.0f);
    const Matrix4x4 lightViewProj = proj * view;
    MarkPass(nullptr);
    const std::vector<float> frustum = gl::FrustumPlanes(lightViewProj);
    shadowPlanes_ = frustum;

    // Casters that have stood still a while are drawn into a map of their own,
    // kept while the view and every one of them stay as they are; those that
    // move are drawn each frame over a copy of it.
    std::vector<const Item*> settled, moving;
    uint64_t key = 1469598103934665603ull;
    const auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    for (float f : lightViewProj.m) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        mix(bits);
    }
    mix(static_cast<uint64_t>(camera.cullingMask));
    for (Item& item : items_) {
        if (item.blended || !item.castShadows) continue;
        if ((camera.cullingMask & (1 << item.layer)) == 0) continue;
        if (!gl::BoxVisible(frustum, item.bounds)) continue;
        // Round things a few texels across cast the same shadow in fewer triangles.
        if (item.coarse[0] != nullptr) ChooseDetail(item, item.radius / texel);
        if (item.settled) {
            settled.push_back(&item);
            mix(reinterpret_cast<uintptr_t>(item.source));
            mix(reinterpret_cast<uintptr_t>(item.mesh));
            mix(item.mesh->version);
            mix(item.version);
        } else {
            moving.push_back(&item);
        }
    }
    const auto byMesh = [](const Item* a, const Item* b) { return a->drawn < b->drawn; };
    if (!settledValid_ || key != settledKey_) {
        std::stable_sort(settled.begin(), settled.end(), byMesh);
        DrawShadowCasters(settledFbo_, settled, lightViewProj, true);
        settledKey_ = key;
        settledValid_ = true;
        shadowCopyValid_ = false;
        ++stats_.shadowRedraws;
    }
    if (moving.empty()) {
        shadowSampled_ = settledTexture_;
    } else {
        // The frame's map is the settled one with the moving casters over it. It keeps last
        // frame's: only the squares those casters covered are copied back from the settled map.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, settledFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        glDisable(GL_SCISSOR_TEST);
        const auto copy = [](const gl::TexelRect& r) {
            glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        };
        if (!shadowCopyValid_) {
            copy({0, 0, shadowSize_, shadowSize_});
        } else {
            for (const gl::TexelRect& r : shadowDirty_) copy(r);
        }
        shadowCopyValid_ = true;
        shadowDirty_.clear();
        for (const Item* item : moving)
            shadowDirty_.push_back(gl::TexelsCovered(lightViewProj, item->bounds, shadowSize_));
        std::stable_sort(moving.begin(), moving.end(), byMesh);
        DrawShadowCasters(shadowFbo_, moving, lightViewProj, false);
        shadowSampled_ = shadowTexture_;
    }
    MarkPass(&PassTimes::shadows);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The mesh shader takes the sun's clip space to the map's 0..1 itself.
    shadowMatrix_ = lightViewProj;
    shadowsOn_ = true;
}

void GlRenderer::SetShadowUniforms() {
    std::copy(std::begin(shadowMatrix_.m), std::end(shadowMatrix_.m), frame_.shadowMatrix);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowSampled_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace fc
