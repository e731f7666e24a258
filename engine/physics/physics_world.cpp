// The physics world: its lifetime, the registration of bodies and colliders,
// and the PhysicsWorld system. Building shapes, stepping and contacts are in
// physics_world_build.cpp, physics_world_step.cpp and physics_world_contacts.cpp.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/physics_world_shared.h"
#include "engine/physics/physics_mover.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {
namespace detail {

// A mover (an agent, say) carries the colliders of its child objects along too.
bool IsMoverObject(const GameObject& go) {
    // The climb starts at the object itself. A disabled mover does not count, but it does not end
    // the search either: an enabled one on any ancestor still makes this object a mover.
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (comp->enabled() && IsA<PhysicsMover>(*comp)) return true;
    return false;
}

// The nearest enabled body in the collider's object and its parents.
Rigidbody* FindBody(const Component& c, bool registeredOnly) {
    // Starting at the collider's own object makes the nearest body win, so a body on a child takes
    // its colliders away from a body on the parent.
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            if (!IsA<Rigidbody>(*comp)) continue;
            auto* rb = static_cast<Rigidbody*>(comp.get());
            // A body that is disabled or about to be destroyed is passed over, and the climb goes
            // on, so its colliders can fall to an outer body.
            if (!rb->enabled() || rb->destroyRequested()) continue;
            if (registeredOnly && !PhysicsImpl::IsRegistered(*rb)) continue;
            return rb;
        }
    }
    return nullptr;
}

// ------------------------------------------------------------------ lifetime

btBroadphasePair* CountingPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    // Bullet returns the existing pair for a duplicate and null for one its filter rejects, so the
    // returned pointer cannot say whether a pair was added. Comparing the totals can, and keeps
    // both proxies' counts exact.
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() != before) {
        Count(proxy0, 1);
        Count(proxy1, 1);
    }
    return pair;
}

void* CountingPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                               btDispatcher* dispatcher) {
    // Removing a pair that is not in the cache leaves the total alone, and then neither count may
    // drop.
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() != before) {
        Count(proxy0, -1);
        Count(proxy1, -1);
    }
    return info;
}

void CountingPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Bullet's version goes through the whole pair list to find one proxy's pairs. A count of zero
    // proves there is nothing to find and spares that scan.
    if (PairsOf(proxy) > 0) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

void CountingPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // The base removes each match through the virtual removeOverlappingPair, so the counts come
    // down by themselves and need no correction here.
    if (PairsOf(proxy) > 0) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
}

void CountingPairCache::Count(btBroadphaseProxy* proxy, int change) {
    // An unknown proxy starts at 0. One pair added makes it 1; removing that pair brings it back
    // to 0 and the entry goes, so the map holds only proxies that have pairs and keeps no address
    // of one that lost them all.
    const auto it = counts_.try_emplace(proxy, 0).first;
    it->second += change;
    if (it->second == 0) counts_.erase(it);
}

void PairingBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    auto& proxy = *static_cast<btDbvtProxy*>(absProxy);
    // Bullet's own update of the trees and stages, its pairing left to the walks below: it pairs when
    // the proxy came from the fixed tree or its leaf had to move.
    const bool wasFixed = proxy.stage == STAGECOUNT;
    // Bullet raises this counter when a leaf's box really changes. An unchanged value after the
    // call means the enlarged box in the tree still covers the proxy.
    const unsigned moved = m_updates_done;
    const bool deferred = m_deferedcollide;
    // Deferred, the base updates its trees but does no pairing. The previous setting must come
    // back right after, because it also decides whether this method pairs.
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = deferred;
    // The base has just taken this proxy out of the fixed tree, so walks kept from before no
    // longer match its leaves.
    if (wasFixed) ++fixedVersion_;
    // With deferral already on, pairing waits for calculateOverlappingPairs. With a leaf that
    // stayed put, the tree boxes are as before and no new overlap can come from this proxy.
    if (deferred || (!wasFixed && m_updates_done == moved)) return;
    const btDbvtVolume& box = proxy.leaf->volume;
    const btVector3 size = box.Lengths();
    // Only a proxy whose longest side reaches twice kKeptFrom keeps its walk; a smaller one walks
    // the fixed tree in full each time.
    if (std::max(size.x(), std::max(size.y(), size.z())) < 2.0f * kKeptFrom) {
        m_newpairs += Pair(m_sets[FIXED_SET], proxy);
    } else {
        Walk& walk = walks_[&proxy];
        int met = 0;
        // A kept walk holds only for the same proxy, since an address can be reused, and for an
        // unchanged set of fixed leaves. The count is then the old one plus the net change: 40 met
        // before, 3 entered and 2 left give 41.
        if (walk.uid == proxy.m_uniqueId && walk.fixedVersion == fixedVersion_)
            met = walk.met + PairMoved(m_sets[FIXED_SET], proxy, walk.box);
        else
            met = Pair(m_sets[FIXED_SET], proxy);
        // The full number met is added, not the change, so Bullet's counter, which paces its
        // cleanup of stale pairs, reads as it would after a full walk.
        m_newpairs += met;
        walk = {proxy.m_uniqueId, fixedVersion_, box, met};
    }
    // The dynamic tree is walked in full, because its leaves move between calls and no earlier
    // result would hold.
    m_newpairs += Pair(m_sets[DYNAMIC_SET], proxy);
}

void PairingBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    // The stage and the map key are used before the base call, which frees the proxy.
    if (proxy->stage == STAGECOUNT) ++fixedVersion_;
    walks_.erase(proxy);
    btDbvtBroadphase::destroyProxy(absProxy, dispatcher);
}

void PairingBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Resting proxies join the fixed tree here. Its rebalancing moves nodes about but keeps its leaves and
    // their boxes, which is all a kept walk relies on (the order of what it meets anew is read from the
    // tree as it is).
    const int leaves = m_sets[FIXED_SET].m_leaves;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // This pass adds leaves to the fixed tree and takes none out, so an equal count means the same
    // leaves.
    if (m_sets[FIXED_SET].m_leaves != leaves) ++fixedVersion_;
}

// Depth first, the second child before the first, as Bullet's walk goes; only the nodes `descend` lets in
// are stacked, and each leaf but the proxy's own is handed to `visit`.
template <class Descend, class Visit>
void PairingBroadphase::WalkTree(const btDbvt& tree, const btDbvtProxy& proxy, Descend descend, Visit visit) {
    if (tree.m_root == nullptr || !descend(tree.m_root)) return;
    // On the call's own stack while the tree is no deeper than most are.
    constexpr size_t kShallow = 128;
    const btDbvtNode* shallow[kShallow];
    const btDbvtNode** stack = shallow;
    size_t room = kShallow;
    size_t top = 0;
    stack[top++] = tree.m_root;
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        if (node->isinternal()) {
            // One node is popped and at most two are pushed. With room for 128, a `top` of 126
            // still fits, while 127 would need 129 and doubles the room to 256.
            if (top + 2 > room) {
                // Only the first overflow has to copy the local array; later ones grow stack_ in
                // place. The pointer is read again after the resize, which may move the storage.
                // As stack_ is shared by all walks, `visit` must not start another.
                if (stack == shallow) stack_.assign(shallow, shallow + top);
                stack_.resize(room * 2);
                stack = stack_.data();
                room = stack_.size();
            }
            if (descend(node->childs[0])) stack[top++] = node->childs[0];
            if (descend(node->childs[1])) stack[top++] = node->childs[1];
            continue;
        }
        if (node != proxy.leaf) visit(node);
    }
}

void PairingBroadphase::Offer(const btDbvtNode* leaf, btDbvtProxy& proxy) {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    // The pair cache holds the same filter as its callback, so asking here changes no outcome and
    // only spares the cache a pair it would refuse.
    if (filter != nullptr && !filter->needBroadphaseCollision(other, &proxy)) return;
    m_paircache->addOverlappingPair(other, &proxy);
}

int PairingBroadphase::Pair(const btDbvt& tree, btDbvtProxy& proxy) {
    const btDbvtVolume& box = proxy.leaf->volume;
    int met = 0;
    WalkTree(
        tree, proxy, [&](const btDbvtNode* node) { return Intersect(node->volume, box); },
        [&](const btDbvtNode* leaf) {
            ++met;  // Bullet counts every leaf met, paired or not
            Offer(leaf, proxy);
        });
    return met;
}

int PairingBroadphase::PairMoved(const btDbvt& tree, btDbvtProxy& proxy, const btDbvtVolume& before) {
    const btDbvtVolume& box = proxy.leaf->volume;
    // A node that meets neither box, or lies inside both, holds nothing that changed. A leaf met at the
    // last walk that still meets the box is paired already, or was turned down by the filter, whose
    // answer for two proxies never changes.
    const auto changes = [&](const btDbvtNode* node) {
        // Along one axis, take a box that went from 0..10 to 2..12. A node at 3..9 lies inside
        // both and is skipped, as is one at 20..30 that meets neither. A leaf at 11..12 is new and
        // counts +1; one at 0..1 was left behind and counts -1.
        const bool now = Intersect(node->volume, box), was = Intersect(node->volume, before);
        return (now || was) && !(now && was && box.Contain(node->volume) && before.Contain(node->volume));
    };
    int change = 0;
    WalkTree(tree, proxy, changes, [&](const btDbvtNode* leaf) {
        const bool now = Intersect(leaf->volume, box), was = Intersect(leaf->volume, before);
        if (now == was) return;
        // A leaf left behind is only counted. Its pair stays in the cache until Bullet's cleanup
        // finds that the boxes no longer meet.
        if (!now) {
            --change;
            return;
        }
        ++change;
        Offer(leaf, proxy);
    });
    return change;
}

PhysicsImpl::PhysicsImpl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<StepDispatcher>(config.get());
    triggerOverlap = std::make_unique<TriggerOverlap>(*dispatcher, *config);
    pairCache = std::make_unique<CountingPairCache>();
    broadphase = std::make_unique<PairingBroadphase>(pairCache.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world and the broadphase keep plain pointers to the parts made above, which therefore
    // must exist first and outlive them.
    world = std::make_unique<StepWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->owner = this;
    world->setGravity(gravity);
    // Static colliders sleep; only what moves needs its box refreshed each step.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>();
    // The filter goes to the cache and to the broadphase before any object is added, so no pair is
    // made unfiltered.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    broadphase->filter = static_cast<const PairFilter*>(filter.get());
}

PhysicsImpl::~PhysicsImpl() {
    // Joints go first, while the bodies they connect still exist. Here and below, a component that
    // outlives this world gets its slot pointer cleared, so it reads as unregistered.
    for (JointSlot* j : joints) {
        Unjoin(*j);
        if (j->joint != nullptr) j->joint->slot_ = nullptr;
        delete j;
    }
    // Going from the back keeps the remaining indices valid while the array shrinks.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    for (BodySlot* b : bodies) {
        if (b->rb != nullptr) b->rb->slot_ = nullptr;
        delete b;
    }
    std::vector<ColliderSlot*> all = statics;
    all.insert(all.end(), dirtyColliders.begin(), dirtyColliders.end());
    // A static collider waiting for a rebuild can be in both lists. Sorting puts its two entries
    // side by side so that one is dropped and the slot is deleted once.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (ColliderSlot* s : all) {
        if (s->collider != nullptr) s->collider->slot_ = nullptr;
        delete s;
    }
}

PhysicsImpl& PhysicsImpl::Get() {
    return World::Get().System<PhysicsWorld>().impl();
}

PhysicsImpl* PhysicsImpl::Find() {
    // Tested first so that World::Get is not called without a world. A world that has no physics
    // system gives null as well.
    if (!World::Exists()) return nullptr;
    PhysicsWorld* pw = World::Get().FindSystem<PhysicsWorld>();
    return pw != nullptr ? &pw->impl() : nullptr;
}

bool PhysicsImpl::IsRegistered(const Rigidbody& rb) {
    return rb.slot_ != nullptr;
}
BodySlot* PhysicsImpl::SlotOf(const Rigidbody& rb) {
    return rb.slot_;
}
ColliderSlot* PhysicsImpl::SlotOf(const Collider& c) {
    return c.slot_;
}

// ------------------------------------------------------------------ registration

void PhysicsImpl::QueueCollider(ColliderSlot& s) {
    // The flag keeps a slot in the queue at most once, however many changes arrive before the
    // queue is worked off.
    if (s.queued) return;
    s.queued = true;
    dirtyColliders.push_back(&s);
}

void PhysicsImpl::QueueBody(BodySlot& b) {
    if (b.queued) return;
    b.queued = true;
    dirtyBodies.push_back(&b);
}

void PhysicsImpl::AddCollider(Collider& c) {
    // Wheels are registered on their own path and get no ColliderSlot here.
    if (c.kind() == Collider::Kind::Wheel) {
        AddWheel(static_cast<WheelCollider&>(c));
        return;
    }
    if (c.slot_ != nullptr) return;
    auto* s = new ColliderSlot;
    s->collider = &c;
    s->transform = &c.transform();
    moveLog.Watch(*s->transform);
    c.slot_ = s;
    // No shape is built yet. The slot only joins the queue, so several changes in a row can share
    // one rebuild.
    QueueCollider(*s);
    if (c.kind() == Collider::Kind::Controller) controllers.push_back(static_cast<CharacterController*>(&c));
}

void PhysicsImpl::RemoveCollider(Collider& c) {
    if (c.kind() == Collider::Kind::Wheel) {
        RemoveWheel(static_cast<WheelCollider&>(c));
        return;
    }
    ColliderSlot* s = c.slot_;
    if (s == nullptr) return;
    // Read before detaching, while the slot still names its body; ending the pairs needs it after
    // the slot is gone.
    Rigidbody* rb = s->body != nullptr ? s->body->rb : nullptr;
    DetachCollider(*s);
    // The queue holds plain pointers, so the slot must leave it before being deleted.
    if (s->queued) std::erase(dirtyColliders, s);
    if (c.kind() == Collider::Kind::Controller) std::erase(controllers, static_cast<CharacterController*>(&c));
    delete s;
    c.slot_ = nullptr;
    EndPairsOf(c, rb, true);
}

void PhysicsImpl::AddBody(Rigidbody& rb) {
    if (rb.slot_ != nullptr) return;
    auto* b = new BodySlot;
    b->owner = this;
    b->rb = &rb;
    b->transform = &rb.transform();
    moveLog.Watch(*b->transform);
    // The id comes from a counter that only rises and stays with the body, while the index is its
    // place in `bodies` and changes when another body's removal moves it.
    b->id = nextBodyId++;
    b->index = static_cast<int>(bodies.size());
    bodies.push_back(b);
    rb.slot_ = b;
    QueueBody(*b);
    // Colliders below that were static or on an outer body now belong here.
    for (Collider* c : rb.GetComponentsInChildren<Collider>())
        if (c->slot_ != nullptr) QueueCollider(*c->slot_);
}

void PhysicsImpl::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (b == nullptr) return;
    // The simulated velocities live in the Bullet body, so they are saved to the component before
    // that body leaves the world. A kinematic body keeps the values it has.
    if (b->inWorld && !rb.kinematic_) {
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    RemoveBodyFromWorld(*b);
    std::vector<ColliderSlot*> members = b->parts;
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderSlot* s : members) {
        // Cut off from the body about to be deleted, each collider is queued to be placed anew, as
        // a static or on an outer body.
        s->body = nullptr;
        s->object.reset();
        QueueCollider(*s);
    }
    // Each list that may still point to this slot has to let go of it before the delete below.
    if (b->queued) std::erase(dirtyBodies, b);
    if (b->moveQueued) std::erase(moves, b);
    std::erase(movedLast, b);
    // The last body fills the gap, which avoids shifting the rest. With 5 bodies and index 1
    // removed, the one at 4 moves to 1, has its index set to 1, and 4 remain. Removing the last
    // body just assigns it to itself.
    bodies[static_cast<size_t>(b->index)] = bodies.back();
    bodies[static_cast<size_t>(b->index)]->index = b->index;
    bodies.pop_back();
    rb.slot_ = nullptr;
    delete b;
}

void PhysicsImpl::ShapeChanged(Collider& c) {
    if (c.slot_ != nullptr) QueueCollider(*c.slot_);
}

void PhysicsImpl::BodyChanged(Rigidbody& rb) {
    if (rb.slot_ == nullptr) return;
    QueueBody(*rb.slot_);
    // A mesh on a body turns into its hull when the body becomes dynamic.
    for (ColliderSlot* s : rb.slot_->parts)
        if (s->collider->kind() == Collider::Kind::Mesh) QueueCollider(*s);
}

void PhysicsImpl::PairingChanged(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (s == nullptr) return;
    // Current pairs end at once, under the old pairing; the queued rebuild then lets the collider
    // be paired afresh.
    EndPairsOf(c, s->body != nullptr ? s->body->rb : nullptr, true);
    QueueCollider(*s);
}

void PhysicsImpl::RefreshMovers(GameObject& go) {
    for (Collider* c : go.GetComponentsInChildren<Collider>(true))
        if (c->slot_ != nullptr) QueueCollider(*c->slot_);
}

}  // namespace detail

// ------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsImpl>()) {}
// Defined here because unique_ptr needs the complete PhysicsImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    if (autoSimulation) impl_->Step(dt);
}

void PhysicsWorld::Simulate(float dt) {
    // Works whether or not autoSimulation is on; with it on, this time comes on top of the fixed
    // steps. A negative or NaN dt fails the test and does nothing.
    if (dt > 0.0f) impl_->Step(dt);
}

Vector3 PhysicsWorld::gravity() const {
    return detail::FromBt(impl_->gravity);
}

void PhysicsWorld::setGravity(Vector3 g) {
    impl_->gravity = detail::ToBt(g);
    impl_->world->setGravity(impl_->gravity);
    ++impl_->gravityEpoch;
    // A sleeping body is not moved by the solver and would stay at rest under the new gravity, so
    // those in the world are woken.
    for (detail::BodySlot* b : impl_->bodies)
        if (b->inWorld) b->body->activate(true);
}

void PhysicsWorld::RefreshMovers(GameObject& object) {
    impl_->RefreshMovers(object);
}

bool PhysicsWorld::IsMover(const Collider& collider) {
    // A built slot already knows the answer. Its mover flag counts only once the collision object
    // exists, and anything short of a yes falls through to the full search.
    if (const detail::ColliderSlot* s = detail::PhysicsImpl::SlotOf(collider))
        if (s->body != nullptr || (s->object != nullptr && s->mover)) return true;
    // Bodies not yet registered count too, so the answer is right even before the collider or its
    // body has been added.
    return collider.kind() == Collider::Kind::Controller || detail::IsMoverObject(collider.gameObject()) ||
           detail::FindBody(collider, false) != nullptr;
}

int PhysicsWorld::bodyCount() const {
    // Includes bodies that are registered but still queued, not only those already in the Bullet
    // world.
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::staticColliderCount() const {
    return static_cast<int>(impl_->statics.size());
}
int PhysicsWorld::pairCount() const {
    return static_cast<int>(impl_->pairs.size());
}

}  // namespace fc
