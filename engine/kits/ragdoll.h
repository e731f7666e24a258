#pragma once
// A limp body: a few jointed parts (pelvis, chest, head, upper and lower arms
// and legs), each a child object of the ragdoll with its own Rigidbody, a
// capsule or box collider and a primitive look, hung from its parent part by a
// CharacterJoint. Spawned at a pose it falls, folds up on what it lands on,
// settles and sleeps; it removes itself `lifetime` seconds after it was made.
// With RagdollShape::worldOnly its parts meet the static world alone
// (Rigidbody::worldOnly): vehicles, walkers and shots pass through the body.
//
// Build one into a prefab, then spawn it like any template:
//
//   fc::Resources::Register("Ragdoll/Guard", [](fc::GameObject& root) {
//       fc::BuildRagdoll(root, fc::RagdollShape::Humanoid(1.8f, 1.0f), fc::Color{0.1f, 0.1f, 0.4f, 1});
//   });
//   fc::GameObject* body = fc::Instantiate(fc::Resources::Load("Ragdoll/Guard"), where, facing);
//   body->GetComponent<fc::Ragdoll>()->Wear(deadBodysMaterial);
//
// The skin: the parts marked wearsSkin show one material. Wear(material) puts
// it on them at once; or set the material of `skin` (the chest's renderer, a
// SkinnedMeshRenderer so a skin copier looking for one finds it) and the other
// skin parts follow it in the next Update.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace fc {

class Renderer;
class Rigidbody;

struct RagdollPart {
    std::string name;
    int parent = -1;  // the part it hangs from; -1 for the root part (the pelvis)
    // In the ragdoll's own space: feet at the origin, facing +z, y up.
    Vector3 center{};
    // A capsule along y: (2 × radius, length with its caps, 2 × radius); else the box's size.
    Vector3 size{0.1f, 0.3f, 0.1f};
    bool capsule = true;
    float mass = 1.0f;
    // The joint to the parent, in the ragdoll's space; the twist axis runs along the part.
    Vector3 joint{};
    Vector3 twistAxis{0, -1, 0};
    Vector3 swingAxis{1, 0, 0};
    float twistLimit = 20.0f, swing1Limit = 30.0f, swing2Limit = 30.0f;
    // The middle of the swing about swingAxis, degrees from the standing pose (CharacterJoint::swing1Centre):
    // a knee or an elbow bends one way only.
    float swing1Centre = 0.0f;
    bool wearsSkin = true;                // shows the skin material
    Color color{0.8f, 0.8f, 0.8f, 1.0f};  // the look of a part that does not
    PrimitiveType look = PrimitiveType::Capsule;
};

struct RagdollShape {
    std::vector<RagdollPart> parts;
    // Its parts meet only the static world, so a body lying in the street never holds up a
    // vehicle or a walker, stops a shot, or shoves the game another way.
    bool worldOnly = false;

    // A standing figure: height from the soles to the crown, build a width
    // factor (1 average). The chest and arms wear the skin; the head shows the
    // skin tone and the legs the trousers colour given here.
    static RagdollShape Humanoid(float height = 1.8f, float build = 1.0f, Color head = {0.9f, 0.75f, 0.6f, 1},
                                 Color legs = {0.2f, 0.2f, 0.25f, 1});
    int IndexOf(const std::string& name) const;
};

class Ragdoll final : public Component {
public:
    float lifetime = 20.0f;  // seconds from its making to its removal; 0 keeps it
    // Slower than this in every part (m/s, rad/s) for settleTime seconds, it is put to sleep.
    float settleSpeed = 0.15f;
    float settleSpin = 0.6f;
    float settleTime = 1.0f;
    std::vector<Ref<Rigidbody>> parts;
    Ref<Renderer> skin;                    // the renderer the skin is read from
    std::vector<Ref<Renderer>> skinParts;  // every renderer that wears it, skin included

    // Every skin part wears the material.
    void Wear(MaterialPtr material);
    MaterialPtr worn() const;
    // True once every part is asleep.
    bool IsSettled() const;
    // Gives every part the same change of velocity (a blow, a blast).
    void Push(Vector3 velocityChange);
    // The root part's body.
    Rigidbody* pelvis() const;

    void Start() override;
    void Update() override;

private:
    MaterialPtr followed_;
    float quiet_ = 0.0f;
};

// Builds the parts of shape under root and adds the Ragdoll that holds them;
// the skin parts start in skinColour. Returns the Ragdoll.
Ragdoll* BuildRagdoll(GameObject& root, const RagdollShape& shape, Color skinColour);

}  // namespace fc
