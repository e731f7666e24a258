#pragma once
// Renderers: what an object looks like. The headless build keeps the state;
// the desktop backend draws every visible renderer with its materials.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/matrix4x4.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace fc {

class Renderer : public Component {
public:
    Renderer() = default;
    explicit Renderer(MaterialPtr shared) { sharedMaterials_.push_back({std::move(shared), false}); }

    // This renderer's own material: the first call copies the shared one (named
    // "<name> (Instance)"), so changing it leaves other renderers alone.
    const MaterialPtr& material();
    // Makes m this renderer's own material as it is, without a copy.
    void setMaterial(MaterialPtr m);
    MaterialPtr sharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0].material; }
    // The same without a copy of the handle (the backends read it each frame); null without one.
    const Material* drawnMaterial() const {
        return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0].material.get();
    }
    void setSharedMaterial(MaterialPtr m);

    // Every slot, copied to this renderer on first use like material().
    std::vector<MaterialPtr> materials();
    void setMaterials(std::vector<MaterialPtr> ms);
    std::vector<MaterialPtr> sharedMaterials() const;
    void setSharedMaterials(std::vector<MaterialPtr> ms);

    // World-space box around what is drawn; a renderer with nothing to draw
    // gives an empty box at its position.
    virtual Bounds bounds() const;
    // Headless there is no culling: enabled on an active object means visible.
    bool isVisible() const { return isActiveAndEnabled(); }
    Matrix4x4 localToWorldMatrix() const;

    bool castShadows = true;
    // Beyond this distance from the camera it is not drawn (0: however far); small street props use it.
    float maxDrawDistance = 0.0f;
    bool receiveShadows = true;
    int sortingOrder = 0;

protected:
    // The mesh whose bounds this renderer reports, if any.
    virtual const Mesh* boundsMesh() const { return nullptr; }

private:
    struct Slot {
        MaterialPtr material;
        bool owned;
    };
    MaterialPtr& Own(Slot& slot);
    std::vector<Slot> sharedMaterials_;
};

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
public:
    using Renderer::Renderer;

protected:
    const Mesh* boundsMesh() const override;
};

// Carries its own mesh. There is no skinning: characters are rigid primitive parts.
class SkinnedMeshRenderer : public Renderer {
public:
    using Renderer::Renderer;
    MeshPtr sharedMesh;

protected:
    const Mesh* boundsMesh() const override { return sharedMesh.get(); }
};

// A box in one space carried into another by a matrix: the box around its eight corners.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace fc
