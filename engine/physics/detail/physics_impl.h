#pragma once
// Private to engine/physics: the Bullet world behind PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/trigger_overlap.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

namespace fc {
class CharacterController;
class CharacterJoint;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace fc

namespace fc::detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Bullet's collision groups. Every object is in kGroupAll and meets every
// other; a static collider is also in kGroupStatic; a body that meets the
// static world alone (Rigidbody::worldOnly) is in kGroupWorldOnly with only
// kGroupStatic in its mask, so bodies, characters, moving triggers and ray
// casts all pass it by.
enum CollisionGroup : int { kGroupAll = 1, kGroupWorldOnly = 2, kGroupStatic = 4 };

// btCollisionObject::userIndex: what the object is for the pair filter.
enum ObjectFlags : int { kDynamic = 1, kMover = 2, kTrigger = 4 };
// btCollisionObject::userIndex3: what userPointer holds.
enum ObjectOwner : int { kOwnerCollider = 1, kOwnerBody = 2 };

struct BodySlot;
struct PairFilter;
struct PhysicsImpl;

// Pair keys to their place in PhysicsImpl::pairs: open addressing with linear
// probing in one array, so a look-up is a hash and a short walk, with no node
// to chase. Keys are any 64-bit values; erasing shifts the run back, so no
// tombstones pile up.
class PairIndex {
public:
    static constexpr size_t kAbsent = ~size_t{0};

    size_t Find(std::uint64_t key) const {
        if (count_ == 0) return kAbsent;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Entry& e = slots_[i];
            if (e.value == kAbsent) return kAbsent;
            if (e.key == key) return e.value;
        }
    }
    // Inserts the key or changes its value.
    void Set(std::uint64_t key, size_t value) {
        if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Entry& e = slots_[i];
            if (e.value == kAbsent) {
                e = {key, value};
                ++count_;
                return;
            }
            if (e.key == key) {
                e.value = value;
                return;
            }
        }
    }
    void Erase(std::uint64_t key) {
        if (count_ == 0) return;
        size_t i = Home(key);
        while (slots_[i].key != key || slots_[i].value == kAbsent) {
            if (slots_[i].value == kAbsent) return;
            i = (i + 1) & mask_;
        }
        // Pull later entries of the run into the hole when the hole lies on their way home.
        for (size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
            if (slots_[j].value == kAbsent) break;
            const size_t home = Home(slots_[j].key);
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i].value = kAbsent;
        --count_;
    }
    size_t size() const { return count_; }

private:
    struct Entry {
        std::uint64_t key = 0;
        size_t value = kAbsent;
    };
    size_t Home(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask_;
    }
    void Grow() {
        std::vector<Entry> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Entry& e : old)
            if (e.value != kAbsent) Set(e.key, e.value);
    }
    std::vector<Entry> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

// Bullet's world with hooks into its step, so the layer's work before and
// after a step visits the bodies Bullet simulates and not every body there is:
// after the islands are found (bodies woken by what touches them get their
// settings before the solver sees them), and at the end of the step (the
// bodies that are awake are collected in place of syncing motion states,
// which the layer does not use).
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    PhysicsImpl* owner = nullptr;
    void synchronizeMotionStates() override;

protected:
    void calculateSimulationIslands() override;
    // Bullet walks every collision object for its kinematic bodies; they are all among the non-static bodies.
    void saveKinematicState(btScalar timeStep) override;
};

// Bullet's pair cache, counting the pairs of each proxy: the two scans of every
// pair that removing a proxy makes (its algorithms released, then its pairs
// dropped) are left out for a proxy that has none, such as a marker rebuilt
// as it pulses with nothing about it. What is kept, and its order, is Bullet's.
class CountingPairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    int PairsOf(const btBroadphaseProxy* proxy) const {
        const auto it = counts_.find(proxy);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    void Count(btBroadphaseProxy* proxy, int change);
    std::unordered_map<const btBroadphaseProxy*, int> counts_;
};

// Bullet's broadphase, pairing a proxy that has left its box by one walk of
// each tree against its new box, not Bullet's walk of a tree against a tree of
// one leaf: the same leaves met in the same order, each counted as Bullet
// counts it, with the pair filter asked before the pair cache is. A large
// trigger riding with the player covers much of the town, so its moves cost a
// box test for each node it covers and no more.
class PairingBroadphase final : public btDbvtBroadphase {
public:
    explicit PairingBroadphase(btOverlappingPairCache* pairs) : btDbvtBroadphase(pairs) {}
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    const PairFilter* filter = nullptr;  // the pair cache's filter, asked directly
    // Changes whenever a leaf joins or leaves the fixed tree, and is never the same for two
    // broadphases of one process: what a walk of the fixed tree found holds while it stays.
    unsigned long long fixedStamp() const { return (static_cast<unsigned long long>(serial_) << 32) | fixedVersion_; }

    // From half this side of its box a proxy's last walk of the fixed tree is kept.
    static constexpr float kKeptFrom = 4.0f;

private:
    // Walks the tree against the proxy's box, pairing what it meets; returns the leaves met.
    int Pair(const btDbvt& tree, btDbvtProxy& proxy);
    // The fixed tree against the proxy's box and the box it had at its last walk: only where the two
    // differ. Pairs what it meets anew, in the order a whole walk would; returns the change in leaves met.
    int PairMoved(const btDbvt& tree, btDbvtProxy& proxy, const btDbvtVolume& before);
    template <class Descend, class Visit>
    void WalkTree(const btDbvt& tree, const btDbvtProxy& proxy, Descend descend, Visit visit);
    // Pairs the leaf's proxy with this one, if the pair filter lets them meet.
    void Offer(const btDbvtNode* leaf, btDbvtProxy& proxy);
    std::vector<const btDbvtNode*> stack_;  // a walk's stack in a tree too deep for its own
    // A large proxy's last walk of the fixed tree, good while that tree is unchanged since.
    struct Walk {
        int uid = -1;
        unsigned fixedVersion = 0;
        btDbvtVolume box;
        int met = 0;
    };
    std::unordered_map<const btDbvtProxy*, Walk> walks_;
    unsigned fixedVersion_ = 0;  // bumped whenever a leaf joins or leaves the fixed tree
    static inline unsigned serials_ = 0;
    unsigned serial_ = ++serials_;
};

// Bullet's dispatcher, noting the manifolds of the pairs its narrow phase
// looks at (those with a side awake), so the contacts of a step are read from
// what changed and not from every resting pair.
class StepDispatcher final : public btCollisionDispatcher {
public:
    explicit StepDispatcher(btCollisionConfiguration* config);
    std::vector<btPersistentManifold*> touched;

private:
    static void NotePair(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    btManifoldArray scratch_;
};

struct MeshEntry {
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct ColliderSlot {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    BodySlot* body = nullptr;  // the body this collider is a part of
    std::unique_ptr<btCollisionShape> ownedShape;
    std::shared_ptr<MeshEntry> mesh;    // keeps a shared triangle shape alive
    btCollisionShape* shape = nullptr;  // ownedShape, or the shared mesh shape
    float volume = 0.0f;
    // Its own object: a static or moving collider, or a trigger riding on its body.
    std::unique_ptr<btCollisionObject> object;
    btTransform local = btTransform::getIdentity();  // pose in its body's centre-of-mass frame
    int staticIndex = -1;                            // in PhysicsImpl::statics
    unsigned version = 0;
    int movedAt = -1;  // the step after which code last moved this static collider
    bool trigger = false;
    bool mover = false;
    bool queued = false;
    unsigned layerBit = 1;     // 1 << its object's layer, as built
    unsigned excludeMask = 0;  // Collider::excludeLayers, as built
    Vector3 builtScale{1, 1, 1};
    // CharacterController shape as built.
    float builtRadius = 0, builtHeight = 0;
};

inline constexpr int kAwake = 0x7fffffff;

struct BodySlot {
    PhysicsImpl* owner = nullptr;
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderSlot*> parts;     // solid colliders, in compound child order
    std::vector<ColliderSlot*> triggers;  // ride along as objects of their own
    btVector3 com{0, 0, 0};               // centre of mass in the body transform's unscaled frame
    int id = 0;                           // shared by its objects so they never pair with each other
    unsigned layerBit = 1;                // 1 << its object's layer, as built
    int index = -1;                       // in PhysicsImpl::bodies
    unsigned version = 0;
    bool queued = false;
    bool inWorld = false;
    bool hasMove = false;
    bool movePositionSet = false;
    bool moveRotationSet = false;
    bool movedThisStep = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    bool moveQueued = false;  // in PhysicsImpl::moves
    // Velocity before the step, taken at the step before stepIndex velocityStep + 1
    // for the bodies awake then; the others lay still.
    btVector3 preStepVelocity{0, 0, 0};
    int velocityStep = -1;
    int settingsStep = -1;  // the step whose settings were last applied
    int groundedWheels = 0;
    // The step at which contacts first found the body asleep; kAwake while it is not.
    int quietSince = kAwake;
    bool predicted = false;
    btVector3 predictedLinear{0, 0, 0}, predictedAngular{0, 0, 0};
    // Settings as last applied.
    float appliedDrag = -1, appliedAngularDrag = -1, appliedDt = -1;
    int appliedConstraints = -1;
    int appliedGravity = -1;
    unsigned appliedGravityEpoch = 0;
};

// A joint and the constraint that holds its bodies while both are in the world.
struct JointSlot {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    btRigidBody* a = nullptr;  // the bodies the constraint joins
    btRigidBody* b = nullptr;
    // The joint's frame in each body's object space (unscaled), taken once for this pair of bodies.
    bool framed = false;
    const Rigidbody* framedA = nullptr;
    const Rigidbody* framedB = nullptr;
    btTransform localA = btTransform::getIdentity();
    btTransform localB = btTransform::getIdentity();
};

struct PairState {
    std::uint64_t key;
    Collider* a;  // lower instance id
    Collider* b;
    bool trigger;
    bool exiting;
    int lastSeen;
    // Both sides asleep when last looked at, at this count of wakes; not
    // looked at again until something wakes or a static collider moves.
    bool dormant = false;
    unsigned dormantAt = 0;
};

struct WheelWork {
    BodySlot* body = nullptr;
    btVector3 top{0, 0, 0};
    btVector3 up{0, 1, 0};
    Quaternion rotation;
    bool grounded = false;
    bool simulated = false;
    RaycastHit hit;
    // Tyre state for this step's solve.
    btVector3 point{0, 0, 0}, rel{0, 0, 0}, tyre{0, 0, 0}, forward{0, 0, 1}, sideways{1, 0, 0};
    btRigidBody* ground = nullptr;
    float load = 0, omega = 0, inertia = 1, radius = 0.5f;
    float limitX = 0, limitY = 0;  // largest friction impulses this step, by the curves
    float peakX = 0, peakY = 0;    // and by the tyre's peak grip
    float impulseX = 0, impulseY = 0, brakeImpulse = 0, brakeLimit = 0;
    float forwardSlip = 0, sidewaysSlip = 0;
    float massX = 0, massY = 0;  // effective masses of the contact along each axis
    // Bump stop: room left before full compression (negative past it), and its push this step.
    btVector3 normal{0, 1, 0};
    float gap = 0, massN = 0, stopImpulse = 0;
};

struct PhysicsImpl {
    PhysicsImpl();
    ~PhysicsImpl();

    // The current world's physics, created on first use.
    static PhysicsImpl& Get();
    // The current world's physics if it exists (for removal during teardown).
    static PhysicsImpl* Find();
    static bool IsRegistered(const Rigidbody& rb);
    static BodySlot* SlotOf(const Rigidbody& rb);
    static ColliderSlot* SlotOf(const Collider& c);

    // Registration, from the components' OnEnable and OnDisable.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void ShapeChanged(Collider& c);
    void BodyChanged(Rigidbody& rb);  // kinematic, detectCollisions, mass, centre of mass
    // isTrigger or excludeLayers changed: the collider's pairs end and it is built again.
    void PairingChanged(Collider& c);
    void RefreshMovers(GameObject& go);

    // Builds what is pending; cheap when nothing is.
    void Flush() {
        if (!dirtyColliders.empty() || !dirtyBodies.empty()) FlushNow();
    }
    // Flush, pushes code moves and refreshes moved bodies' boxes, so a query sees the scene as it is now.
    void PrepareQuery();
    // PrepareQuery for a character's looks about itself: leaves the boxes of the bodies the last
    // step moved as the step swept them (over their way through it), which still hold them.
    void PrepareNearQuery();
    void Step(float dt);

    // Queries.
    struct RayFilter {
        int layerMask = ~0;
        bool hitTriggers = true;
        int ignoreOwner = 0;                        // body id whose objects are skipped
        const btCollisionObject* ignore = nullptr;  // one object skipped
    };
    // btCollisionWorld::rayTest with exact tests for boxes and spheres; like it, it meets the objects
    // along the ray in the broadphase's order, but looks no farther than the nearest hit so far.
    void RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
    // btCollisionWorld::convexSweepTest, looking no farther than the nearest hit so far.
    void SweepTest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                   btCollisionWorld::ConvexResultCallback& cb);
    bool RayClosest(const btVector3& from, const btVector3& to, const RayFilter& f, RaycastHit& hit, float length);
    std::vector<RaycastHit> RayAll(const btVector3& from, const btVector3& to, const RayFilter& f, float length);
    bool HitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
    }
    // The collider a hit on this object's child shape index means; null when none.
    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    bool IsSingleCollider(const btCollisionObject* obj) const;
    void FillHit(Collider* c, RaycastHit& hit) const;

    // Character controllers.
    CollisionFlags MoveController(CharacterController& cc, Vector3 motion);
    // Joints: joined before each step, dropped whenever one of their bodies leaves the world.
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);
    void SyncJoints();
    void Unjoin(JointSlot& j);
    void DropJointsOf(const btRigidBody& body);
    // Wheels.
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);

    btVector3 gravity{0, -9.81f, 0};
    unsigned gravityEpoch = 1;
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;  // queries bring the world up to date first

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<TriggerOverlap> triggerOverlap;  // made after the dispatcher, outlives its pairs
    std::unique_ptr<StepDispatcher> dispatcher;
    std::unique_ptr<CountingPairCache> pairCache;  // outlives the broadphase
    std::unique_ptr<PairingBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<StepWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<ColliderSlot*> dirtyColliders;
    std::vector<BodySlot*> dirtyBodies;
    std::vector<ColliderSlot*> statics;  // colliders with an object of their own, not riding a body
    std::vector<BodySlot*> bodies;
    std::vector<BodySlot*> awake;      // active at the end of the step being written back, by index
    std::vector<BodySlot*> moves;      // MovePosition or MoveRotation pending
    std::vector<BodySlot*> movedLast;  // moved by the last ApplyMoves
    // The transforms of every collider and body: PushMoved visits those that moved.
    MoveLog moveLog;
    std::vector<ColliderSlot*> movedStatics;
    std::vector<BodySlot*> movedBodies;
    float stepDt = 0.0f;
    std::vector<CharacterController*> controllers;
    std::vector<WheelCollider*> wheels;
    std::vector<JointSlot*> joints;
    std::vector<WheelWork> wheelWork;
    std::unordered_map<const CollisionMesh*, std::weak_ptr<MeshEntry>> meshes;
    int nextBodyId = 1;
    unsigned long long syncedChanges = ~0ull;
    bool aabbsStale = false;
    bool stepping = false;

    std::vector<PairState> pairs;
    PairIndex pairIndex;
    // Reading the contacts of the manifolds the step touched is exact while
    // nothing asleep woke or was put to sleep by code and no trigger rests
    // between sleepers; otherwise every manifold and pair is read, as after
    // any change of the world.
    bool contactsFull = true;
    unsigned wakesAtCollect = 0;
    // Beside pairs: 1 for a pair seen by this collection or not dormant after the last.
    std::vector<unsigned char> pairLook;
    std::vector<unsigned char> manifoldLook;
    int stepIndex = 0;
    unsigned wakes = 0;  // sleeping bodies woken, static colliders (not movers) moved and colliders built, ever

    void FlushNow();
    void ResolveCollider(ColliderSlot& s);
    void DetachCollider(ColliderSlot& s);
    void BuildShape(ColliderSlot& s);
    void BuildMeshShape(ColliderSlot& s, Vector3 scale);
    void WakeBodiesNear(const btCollisionObject& obj);
    void ApplyMoves();
    void BuildOwnObject(ColliderSlot& s);
    void DropOwnObject(ColliderSlot& s);
    void RebuildBody(BodySlot& b);
    void RemoveBodyFromWorld(BodySlot& b);
    void QueueCollider(ColliderSlot& s);
    void QueueBody(BodySlot& b);
    btTransform ColliderWorldTransform(const ColliderSlot& s) const;
    btTransform BodyWorldTransform(const BodySlot& b) const;
    void PushMoved();
    void PushBody(BodySlot& b);
    void ApplyBodySettings(BodySlot& b, float dt);
    // The settings of every body Bullet will simulate this step; from the world's hooks.
    void SettleAwake(bool woken);
    void CollectAwake();
    void QueueMove(BodySlot& b);
    void WriteBack();
    void PlaceTriggers(BodySlot& b);
    void UpdateWheels(float dt);
    btRigidBody* LiveBody(const Rigidbody& rb);

    void CollectContacts();
    // Reads one manifold's contacts; true when it is a trigger pair resting between sleepers.
    bool VisitManifold(const btPersistentManifold& manifold);
    // What becomes of pairs[i] after a collection: kept, or erased (the slot then holds another).
    bool SettlePair(size_t i);
    bool Quiet(const btCollisionObject* obj) const;
    bool StillTouching(const PairState& p) const;
    void DispatchEvents();
    // Ends every pair of the collider; trigger pairs send their exits when notify is set.
    void EndPairsOf(Collider& c, Rigidbody* ownRb, bool notify);
    void ErasePair(std::uint64_t key);
    PairState* FindPair(std::uint64_t key);

    struct Event {
        enum Kind { Enter, Stay, Exit, Contact } kind;
        std::uint64_t key;
        Vector3 relativeVelocity;            // b's minus a's
        std::vector<ContactPoint> contacts;  // as seen by a
    };
    std::vector<Event> events_;
};

// One object's shape against a ray, as PhysicsImpl::RayTest meets it.
void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject& obj,
                   btCollisionWorld::RayResultCallback& cb);
bool IsMoverObject(const GameObject& go);
// The nearest enabled body in the component's object and its parents.
Rigidbody* FindBody(const Component& c, bool registeredOnly);

}  // namespace fc::detail
