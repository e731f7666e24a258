// The renderer's GPU copies of meshes, textures and render targets, made on
// first use and kept while their source lives.
#include <algorithm>
#include <cstddef>

#include "engine/backends/gl/gl_renderer.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"

namespace fc {

// Grows the shared index buffer and never shrinks it. Each quad takes four vertices in a row, in
// order around its edge, and becomes two triangles that share the diagonal from its first corner
// to its third: quad 1 gives 4, 5, 6 and 4, 6, 7.
void GlRenderer::EnsureIndexCapacity(size_t quads) {
    if (quads <= particleQuadCapacity_) return;
    // At least doubling keeps rebuilds rare as the count creeps up: with room for 100, a request
    // for 101 makes room for 200.
    particleQuadCapacity_ = std::max(quads, particleQuadCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(particleQuadCapacity_ * 6);
    for (uint32_t q = 0; q < particleQuadCapacity_; ++q)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    // The element buffer binding is stored in the bound vertex array, so the array must be bound
    // first; this also attaches the buffer to it for later draws.
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// Selects a run of instances by moving the attribute pointers, as OpenGL 3.3 has no base instance
// in its draw calls. An Instance is 32 floats, 128 bytes, so first = 3 starts at byte 384 and its
// colour at 448. The vertex array stays bound for the draw that follows.
void GlRenderer::BindInstances(const GpuMesh& mesh, size_t first) {
    glBindVertexArray(mesh.vao);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so this must come
    // before them.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = first * sizeof(Instance);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // A matrix attribute fills four slots of four floats, here 4 to 7.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, emission)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, uvST)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, clip)));
}

// The returned pointer stays good while the map grows, since unordered_map doesn't move its
// elements on a rehash; erasing the entry ends it.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->triangles.empty() || mesh->vertices.empty()) return nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    // The version catches an edited mesh, the weak pointer a new mesh allocated at a dead one's
    // address. In both cases the entry's GL objects are kept and refilled below.
    if (g.vao != 0 && g.mesh.lock() == mesh && g.version == mesh->version()) return &g;
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // 48 bytes a vertex: position at 0, normal at 12, uv at 24, colour at 32. This layout is
        // set once, as refilling a buffer with glBufferData keeps its name and so the pointers
        // into it.
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        // A divisor of 1 steps these once per instance instead of once per vertex. They have no
        // pointers until BindInstances sets them, so it must run before a draw with this array.
        for (GLuint a = 4; a <= 11; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBindVertexArray(0);
    }
    const Mesh& m = *mesh;
    std::vector<float> v;
    v.reserve(m.vertices.size() * 12);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3 p = m.vertices[i];
        // Normals, uvs and colours may be shorter than the vertices; the rest get an up normal,
        // zero uv and white.
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
        const Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{};
        const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    std::vector<uint32_t> idx;
    idx.reserve(m.triangles.size());
    // An index outside the vertices would make the GPU read beyond the buffer.
    for (int t : m.triangles)
        if (t >= 0 && static_cast<size_t>(t) < m.vertices.size()) idx.push_back(static_cast<uint32_t>(t));
    // Only whole triangles are kept: 7 indices become 6.
    idx.resize(idx.size() - idx.size() % 3);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.mesh = mesh;
    g.version = mesh->version();
    g.indexCount = static_cast<GLsizei>(idx.size());
    return &g;
}

GLuint GlRenderer::TextureFor(const TexturePtr& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
    // A texture that has been a draw target shows its colour buffer directly, ahead of any pixels
    // held on the CPU side.
    if (!targets_.empty())
        if (auto it = targets_.find(texture.get()); it != targets_.end() && it->second.texture.lock() == texture)
            return it->second.color;
    // A picture already sent, unchanged since: most items, every frame.
    if (const auto it = textures_.find(texture.get()); it != textures_.end() && it->second.id != 0 &&
                                                       it->second.version == texture->version() &&
                                                       it->second.texture.lock() == texture)
        return it->second.id;
    const std::vector<Color32>* pixels = nullptr;
    if (const auto* t2 = dynamic_cast<const Texture2D*>(texture.get()))
        pixels = &t2->GetPixels32();
    else if (const auto* rt = dynamic_cast<const RenderTexture*>(texture.get()))
        pixels = &rt->pixels();
    const size_t count = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height());
    // The upload reads width times height pixels, so a shorter array would be read past its end.
    // Other kinds of texture leave pixels null and give 0 too.
    if (pixels == nullptr || pixels->size() != count) return 0;
    GpuTexture& g = textures_[texture.get()];  // new, changed, or another picture at a freed address
    if (g.id == 0) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->data());
    // Pictures made with a mip chain (tiling ground, walls) hold up at a distance.
    const auto* picture = dynamic_cast<const Texture2D*>(texture.get());
    if (picture != nullptr && picture->mipChain()) {
        // The upload replaces only the base level, so the smaller ones are made again after every
        // change.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this a texture with one level
        // would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    g.texture = texture;
    g.version = texture->version();
    return g.id;
}

// Storage is made again when the size changes or another texture takes the address; the GL names
// are reused. A remake leaves framebuffer 0 bound while a hit leaves the binding alone, so the
// caller must bind fbo itself.
GlRenderer::Target* GlRenderer::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    Target& t = targets_[texture.get()];
    const bool same =
        t.fbo != 0 && t.texture.lock() == texture && t.width == texture->width() && t.height == texture->height();
    if (same) return &t;
    if (t.fbo == 0) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.texture = texture;
    t.width = texture->width();
    t.height = texture->height();
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Null pixels reserve the storage with undefined contents until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at one edge from mixing in the opposite one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // A failure is only logged: the target is still returned, and kept as a match for the next
    // call.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogWarning("Render texture " + texture->name() + " could not be made a draw target");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &t;
}

}  // namespace fc
