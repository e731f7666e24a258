/*
 * Manages each renderer's material slots and works out its world-space box. A slot holds a
 * material and a flag telling whether it belongs to this renderer alone; the non-const getters go
 * through Own, which copies a shared material on first use, while the shared getters return what
 * is there. Bounds come from the mesh a subclass names, carried to the world by the chain of
 * parent transforms.
 */
#include "engine/render/renderer.h"

#include "engine/scene/transform.h"

namespace fc {

// Once owned is set, later calls return the same material, so changes made through it persist. An
// empty slot gets a new default material instead of a copy.
MaterialPtr& Renderer::Own(Slot& slot) {
    if (!slot.owned) {
        if (slot.material) {
            MaterialPtr copy = slot.material->Clone();
            copy->name = slot.material->name + " (Instance)";
            slot.material = std::move(copy);
        } else {
            slot.material = Material::Create("Default-Material (Instance)");
        }
        slot.owned = true;
    }
    return slot.material;
}

const MaterialPtr& Renderer::material() {
    if (sharedMaterials_.empty()) sharedMaterials_.push_back({nullptr, false});
    return Own(sharedMaterials_[0]);
}

void Renderer::setMaterial(MaterialPtr m) {
    if (sharedMaterials_.empty())
        sharedMaterials_.push_back({std::move(m), true});
    else
        sharedMaterials_[0] = {std::move(m), true};
}

// Clearing the flag means the next material() call copies m before handing it out.
void Renderer::setSharedMaterial(MaterialPtr m) {
    if (sharedMaterials_.empty())
        sharedMaterials_.push_back({std::move(m), false});
    else
        sharedMaterials_[0] = {std::move(m), false};
}

std::vector<MaterialPtr> Renderer::materials() {
    std::vector<MaterialPtr> out;
    out.reserve(sharedMaterials_.size());
    for (Slot& s : sharedMaterials_) out.push_back(Own(s));
    return out;
}

void Renderer::setMaterials(std::vector<MaterialPtr> ms) {
    sharedMaterials_.clear();
    for (auto& m : ms) sharedMaterials_.push_back({std::move(m), true});
}

std::vector<MaterialPtr> Renderer::sharedMaterials() const {
    std::vector<MaterialPtr> out;
    out.reserve(sharedMaterials_.size());
    for (const Slot& s : sharedMaterials_) out.push_back(s.material);
    return out;
}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> ms) {
    sharedMaterials_.clear();
    for (auto& m : ms) sharedMaterials_.push_back({std::move(m), false});
}

Matrix4x4 Renderer::localToWorldMatrix() const {
    // Walk up the hierarchy so non-uniform parent scales carry through exactly.
    Matrix4x4 m = Matrix4x4::identity();
    // Each parent's matrix is multiplied on the left, so a point goes through the object's own
    // transform first and the root's last.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = boundsMesh();
    if (mesh == nullptr) return Bounds(transform().position(), Vector3::zero());
    return TransformBounds(mesh->bounds, localToWorldMatrix());
}

const Mesh* MeshRenderer::boundsMesh() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    const Vector3 lo = local.min(), hi = local.max();
    Vector3 first = m.MultiplyPoint3x4(lo);
    Bounds out(first, Vector3::zero());
    // The bits of i pick the corner: 5 is binary 101, giving hi.x, lo.y, hi.z. Corner 0 is lo,
    // which already started the box.
    for (int i = 1; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return out;
}

}  // namespace fc
