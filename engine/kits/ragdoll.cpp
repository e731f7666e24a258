/*
 * Builds a jointed figure from a table of parts and then looks after it until it rests. Humanoid
 * fills the table, and BuildRagdoll turns each entry into a body with a collider, a joint to its
 * parent and a visible child. The Ragdoll component on the root keeps references to the bodies and
 * the skin renderers, spreads a changed skin material over them and puts the whole figure to sleep
 * once it is quiet. Table order carries meaning: a parent has to come before its children, and the
 * first part is taken as the pelvis.
 */
#include "engine/kits/ragdoll.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {

namespace {

// Fills the fields that every part needs; shape, look, limits and colours keep the RagdollPart
// defaults until the caller changes them.
RagdollPart Part(std::string name, int parent, Vector3 center, Vector3 size, float mass, Vector3 joint) {
    RagdollPart p;
    p.name = std::move(name);
    p.parent = parent;
    p.center = center;
    p.size = size;
    p.mass = mass;
    p.joint = joint;
    return p;
}

}  // namespace

// Positions are in the root's space with the feet near y = 0, and every length scales with height:
// at 0.9 m, k is 0.5 and the pelvis sits at 0.475. build widens only the torso and the sideways
// spacing of the limbs, not their thickness. Masses are not scaled, so a small figure weighs as
// much as a tall one.
RagdollShape RagdollShape::Humanoid(float height, float build, Color head, Color legs) {
    // Laid out for a 1.8 m figure and scaled; the limits are loose enough to
    // fold up on a kerb and tight enough that no limb turns inside out.
    const float k = height / 1.8f;
    const float w = build;
    auto at = [k](float x, float y, float z) { return Vector3{x * k, y * k, z * k}; };
    RagdollShape s;
    RagdollPart pelvis = Part("pelvis", -1, at(0, 0.95f, 0), at(0.34f * w, 0.22f, 0.22f), 8, {});
    pelvis.capsule = false;
    pelvis.look = PrimitiveType::Cube;
    pelvis.wearsSkin = false;
    pelvis.color = legs;
    s.parts.push_back(pelvis);

    // Parent 0 is the pelvis. The joint at 1.07 lies on the chest's lower face, 1.29 - 0.22.
    RagdollPart chest = Part("chest", 0, at(0, 1.29f, 0), at(0.42f * w, 0.44f, 0.24f), 12, at(0, 1.07f, 0));
    chest.capsule = false;
    chest.look = PrimitiveType::Cube;
    chest.twistAxis = {0, 1, 0};
    chest.twistLimit = 15;
    chest.swing1Limit = 25;
    chest.swing2Limit = 15;
    s.parts.push_back(chest);

    RagdollPart headPart = Part("head", 1, at(0, 1.66f, 0), at(0.24f, 0.28f, 0.24f), 4, at(0, 1.52f, 0));
    headPart.look = PrimitiveType::Sphere;
    headPart.twistAxis = {0, 1, 0};
    headPart.twistLimit = 40;
    headPart.swing1Limit = 35;
    headPart.swing2Limit = 25;
    headPart.wearsSkin = false;
    headPart.color = head;
    s.parts.push_back(headPart);

    // Side -1 and then 1 mirror the arm through the sign of x. Each upper arm is pushed before its
    // forearm, because the forearm needs its index as parent.
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side);
        const std::string tag = side < 0 ? "_l" : "_r";
        const int chestIndex = 1;
        RagdollPart upper = Part("upper_arm" + tag, chestIndex, at(x * 0.29f * w, 1.33f, 0), at(0.12f, 0.34f, 0.12f), 2,
                                 at(x * 0.27f * w, 1.48f, 0));
        upper.swing1Limit = 70;
        upper.swing2Limit = 60;
        upper.twistLimit = 30;
        s.parts.push_back(upper);
        const int upperIndex = static_cast<int>(s.parts.size()) - 1;
        RagdollPart lower = Part("lower_arm" + tag, upperIndex, at(x * 0.29f * w, 1.02f, 0), at(0.1f, 0.32f, 0.1f),
                                 1.5f, at(x * 0.29f * w, 1.17f, 0));
        // The elbow bends about the sideways axis, the hand forward only: -12 to 138 degrees (a
        // hinge: no twist, which a swing centred off the pose would also set spinning).
        lower.swing1Limit = 75;
        // The centre shifts the swing range: -63 - 75 = -138 and -63 + 75 = 12. The knee uses the
        // opposite sign, so it folds the other way.
        lower.swing1Centre = -63;
        lower.swing2Limit = 5;
        lower.twistLimit = 0;
        s.parts.push_back(lower);
    }
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side);
        const std::string tag = side < 0 ? "_l" : "_r";
        RagdollPart thigh =
            Part("thigh" + tag, 0, at(x * 0.1f * w, 0.64f, 0), at(0.16f, 0.42f, 0.16f), 6, at(x * 0.1f * w, 0.85f, 0));
        thigh.swing1Limit = 60;
        thigh.swing2Limit = 25;
        thigh.twistLimit = 15;
        thigh.wearsSkin = false;
        thigh.color = legs;
        s.parts.push_back(thigh);
        const int thighIndex = static_cast<int>(s.parts.size()) - 1;
        RagdollPart shin = Part("shin" + tag, thighIndex, at(x * 0.1f * w, 0.23f, 0), at(0.13f, 0.42f, 0.13f), 4,
                                at(x * 0.1f * w, 0.43f, 0));
        // The knee bends the foot back only, -12 to 138 degrees, as a hinge.
        shin.swing1Limit = 75;
        shin.swing1Centre = 63;
        shin.swing2Limit = 5;
        shin.twistLimit = 0;
        shin.wearsSkin = false;
        shin.color = legs;
        s.parts.push_back(shin);
    }
    return s;
}

// Returns the first match when names repeat, and -1 when there is none.
int RagdollShape::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

// Null is ignored, so the figure keeps what it wears. Recording the material in followed_ stops
// Update from applying it again on the next frame.
void Ragdoll::Wear(MaterialPtr material) {
    if (material == nullptr) return;
    followed_ = material;
    for (const Ref<Renderer>& r : skinParts)
        if (r) r->setSharedMaterial(material);
}

MaterialPtr Ragdoll::worn() const {
    return followed_;
}

// Missing bodies are skipped, so a ragdoll with no parts counts as settled.
bool Ragdoll::IsSettled() const {
    for (const Ref<Rigidbody>& rb : parts)
        if (rb && !rb->IsSleeping()) return false;
    return true;
}

// VelocityChange ignores mass, so head and chest gain the same speed and the figure sets off as
// one instead of being pulled apart at the joints.
void Ragdoll::Push(Vector3 velocityChange) {
    for (const Ref<Rigidbody>& rb : parts)
        if (rb) rb->AddForce(velocityChange, ForceMode::VelocityChange);
}

Rigidbody* Ragdoll::pelvis() const {
    return parts.empty() ? nullptr : parts.front().get();
}

// A lifetime of zero or less keeps the body for good.
void Ragdoll::Start() {
    if (lifetime > 0.0f) Destroy(&gameObject(), lifetime);
}

void Ragdoll::Update() {
    // A skin copier sets the material on `skin` alone; the other skin parts follow it.
    if (skin) {
        MaterialPtr now = skin->sharedMaterial();
        if (now != nullptr && now != followed_) Wear(std::move(now));
    }
    // Jointed limbs resting on the ground tremble a little for ever; once the
    // whole body has been slow for a while it is put to sleep in one go.
    bool slow = true;
    for (const Ref<Rigidbody>& rb : parts)
        if (rb && (rb->velocity().magnitude() > settleSpeed || rb->angularVelocity().magnitude() > settleSpin)) {
            slow = false;
            break;
        }
    // One part above either limit restarts the count, so the quiet time has to be unbroken.
    // IsSettled then spares bodies that already sleep from being put to sleep every frame.
    quiet_ = slow ? quiet_ + Time::deltaTime() : 0.0f;
    if (quiet_ >= settleTime && !IsSettled())
        for (const Ref<Rigidbody>& rb : parts)
            if (rb) rb->Sleep();
}

// bodies runs parallel to shape.parts, so a parent index from the table finds its Rigidbody
// directly. The caller places the root; the parts are laid out relative to it.
Ragdoll* BuildRagdoll(GameObject& root, const RagdollShape& shape, Color skinColour) {
    auto* ragdoll = root.AddComponent<Ragdoll>();
    const MaterialPtr skinMaterial = Material::Create(root.name() + "_skin", skinColour);
    std::vector<Rigidbody*> bodies;
    for (const RagdollPart& p : shape.parts) {
        GameObject* part = GameObject::Create(p.name);
        // Parts hang directly under the root rather than under their parent part, which is why
        // p.center can be used as it is; only the joints link them.
        part->transform().SetParent(&root.transform(), false);
        part->transform().setLocalPosition(p.center);
        auto* rb = part->AddComponent<Rigidbody>();
        rb->setMass(p.mass);
        rb->drag = 0.05f;
        rb->angularDrag = 2.0f;  // limbs come to rest instead of swinging on
        rb->setWorldOnly(shape.worldOnly);
        if (p.capsule) {
            auto* c = part->AddComponent<CapsuleCollider>();
            c->setRadius(p.size.x * 0.5f);
            c->setHeight(p.size.y);
        } else {
            part->AddComponent<BoxCollider>()->setSize(p.size);
        }
        // A parent of -1, or one not built yet, leaves the part without a joint.
        if (p.parent >= 0 && static_cast<size_t>(p.parent) < bodies.size()) {
            auto* joint = part->AddComponent<CharacterJoint>();
            joint->connectedBody = bodies[static_cast<size_t>(p.parent)];
            // The anchor is in the part's own space, and parts start unrotated, so a subtraction
            // is enough: for the chest at full height, 1.07 - 1.29 = -0.22.
            joint->anchor = p.joint - p.center;
            joint->axis = p.twistAxis;
            joint->swingAxis = p.swingAxis;
            joint->twistLimit = p.twistLimit;
            joint->swing1Limit = p.swing1Limit;
            joint->swing2Limit = p.swing2Limit;
            joint->swing1Centre = p.swing1Centre;
        }

        // The look rides on a child so its scale stays off the body.
        GameObject* look = GameObject::Create(p.name + "_look");
        look->transform().SetParent(&part->transform(), false);
        // Capsule and cylinder meshes are treated as two units tall, so their y scale is half the
        // size: a 0.34 m upper arm gets 0.17. The other shapes use the size directly.
        const Vector3 scale = p.look == PrimitiveType::Capsule    ? Vector3{p.size.x, p.size.y * 0.5f, p.size.z}
                              : p.look == PrimitiveType::Cylinder ? Vector3{p.size.x, p.size.y * 0.5f, p.size.z}
                                                                  : p.size;
        look->transform().setLocalScale(scale);
        const MeshPtr mesh = Mesh::Primitive(p.look);
        Renderer* renderer = nullptr;
        const MaterialPtr own = p.wearsSkin ? skinMaterial : Material::Create(p.name, p.color);
        // Only the first skin-wearing part gets the SkinnedMeshRenderer, the one whose material
        // Update watches; later ones get plain mesh renderers and follow it through skinParts.
        if (p.wearsSkin && !ragdoll->skin) {
            auto* skinned = look->AddComponent<SkinnedMeshRenderer>(own);
            skinned->sharedMesh = mesh;
            ragdoll->skin = skinned;
            renderer = skinned;
        } else {
            look->AddComponent<MeshFilter>(mesh);
            renderer = look->AddComponent<MeshRenderer>(own);
        }
        if (p.wearsSkin) ragdoll->skinParts.push_back(renderer);
        bodies.push_back(rb);
        ragdoll->parts.push_back(rb);
    }
    // Done after the loop, when skinParts is complete; it also sets followed_, so the first Update
    // sees no change.
    ragdoll->Wear(skinMaterial);
    return ragdoll;
}

}  // namespace fc
