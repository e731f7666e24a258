// The physics world: contacts and trigger overlaps after a step, turned into
// enter, stay and exit events for the components.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/physics_world_shared.h"
#include "engine/physics/physics_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {
namespace detail {

// ------------------------------------------------------------------ contacts

bool PhysicsImpl::IsSingleCollider(const btCollisionObject* obj) const {
    // A body with one part or none needs no child index to name its collider, and an object not
    // owned by a body counts as single too.
    return obj->getUserIndex3() != kOwnerBody || static_cast<const BodySlot*>(obj->getUserPointer())->parts.size() <= 1;
}

// childIndex picks the part of a compound body. An index out of range, such as the -1 that
// VisitManifold passes for a single collider, falls back to part 0. A body without parts, or an
// object with another kind of owner, gives null.
Collider* PhysicsImpl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    if (obj == nullptr) return nullptr;
    if (obj->getUserIndex3() == kOwnerCollider)
        return static_cast<const ColliderSlot*>(obj->getUserPointer())->collider;
    if (obj->getUserIndex3() != kOwnerBody) return nullptr;
    const auto* b = static_cast<const BodySlot*>(obj->getUserPointer());
    if (b->parts.empty()) return nullptr;
    const size_t i =
        childIndex >= 0 && static_cast<size_t>(childIndex) < b->parts.size() ? static_cast<size_t>(childIndex) : 0;
    return b->parts[i]->collider;
}

namespace {
Rigidbody* OwnerRb(const Collider& c) {
    const ColliderSlot* s = PhysicsImpl::SlotOf(c);
    return s != nullptr && s->body != nullptr ? s->body->rb : nullptr;
}

btVector3 VelocityOf(const Collider& c) {
    const ColliderSlot* s = PhysicsImpl::SlotOf(c);
    // Contacts are collected after Step has advanced stepIndex, so a velocity saved at the start
    // of the step carries the index one lower: saved at 7, read at 8. The saved value is used
    // because the solver has changed the body's own velocity by now. A body woken during the step
    // has no such record and counts as still.
    if (s != nullptr && s->body != nullptr)
        return s->body->velocityStep + 1 == s->body->owner->stepIndex ? s->body->preStepVelocity : btVector3(0, 0, 0);
    if (c.kind() == Collider::Kind::Controller) return ToBt(static_cast<const CharacterController&>(c).velocity());
    return {0, 0, 0};
}
}  // namespace

// The pointer leads into the pairs vector, so a push_back or an ErasePair may leave it dangling or
// on another pair. Look the key up again after either.
PairState* PhysicsImpl::FindPair(std::uint64_t key) {
    const size_t i = pairIndex.Find(key);
    return i == PairIndex::kAbsent ? nullptr : &pairs[i];
}

// The last pair fills the gap, so order is not kept: with 5 pairs, erasing position 1 moves the
// pair at 4 there and points its key at 1. pairs and pairLook run in parallel and must change
// together. The key comes by value, as callers pass the one stored in the entry about to be
// overwritten.
void PhysicsImpl::ErasePair(std::uint64_t key) {
    const size_t i = pairIndex.Find(key);
    if (i == PairIndex::kAbsent) return;
    pairIndex.Erase(key);
    if (i + 1 != pairs.size()) {
        pairs[i] = pairs.back();
        pairLook[i] = pairLook.back();
        pairIndex.Set(pairs[i].key, i);
    }
    pairs.pop_back();
    pairLook.pop_back();
}

// Asleep since before this step's collision pass, so Bullet left its contacts
// as they were: static colliders always, bodies from the step after the
// contacts first found them asleep (WriteBack marks them awake again).
bool PhysicsImpl::Quiet(const btCollisionObject* obj) const {
    if (obj->isActive()) return false;
    if (obj->getUserIndex3() != kOwnerBody) return true;
    auto* b = static_cast<BodySlot*>(obj->getUserPointer());
    // The first look that finds the body asleep stamps the step and still answers no, which gives
    // its contacts one more pass: stamped at 40, it fails 40 < 40 and passes 40 < 41 a step later.
    if (b->quietSince == kAwake) b->quietSince = stepIndex;
    return b->quietSince < stepIndex;
}

// A collision pair that was not seen because both sides sleep still touches,
// unless code has since moved a static side away. A body whose quietSince is
// before this step was asleep at every write-back since, so it needs no look
// at its Bullet object.
bool PhysicsImpl::StillTouching(const PairState& p) const {
    for (const Collider* c : {p.a, p.b}) {
        const ColliderSlot* s = SlotOf(*c);
        if (s == nullptr) return false;
        // PushMoved stamps movedAt with stepIndex + 1, the index the next collection runs under. A
        // pair last seen at 11 whose static side is stamped 12 no longer counts as touching, while
        // one seen again at 12 does.
        if (s->body != nullptr) {
            if (s->body->quietSince >= stepIndex) return false;
        } else if (s->mover || s->object == nullptr || s->movedAt > p.lastSeen) {
            return false;
        }
    }
    return true;
}

StepDispatcher::StepDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&NotePair);
}

// The default callback must run first, since it creates the pair's algorithm and refreshes its
// manifolds. Those with an awake side are then noted, so that CollectContacts can visit them
// without walking every manifold.
void StepDispatcher::NotePair(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    // No algorithm exists when Bullet's filtering turned the pair down, so there are no manifolds
    // to ask for.
    if (pair.m_algorithm == nullptr) return;
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!o0->isActive() && !o1->isActive()) return;  // left as it was
    auto& self = static_cast<StepDispatcher&>(d);
    self.scratch_.resize(0);
    pair.m_algorithm->getAllContactManifolds(self.scratch_);
    for (int i = 0; i < self.scratch_.size(); ++i) self.touched.push_back(self.scratch_[i]);
}

// Finds or creates the pair behind each contact point and queues its events. Returns true for a
// trigger manifold whose objects are both inactive: NotePair skips those, so CollectContacts has
// to make its next pass a full one to see them again.
bool PhysicsImpl::VisitManifold(const btPersistentManifold& manifold) {
    const int points = manifold.getNumContacts();
    if (points == 0) return false;
    const btCollisionObject* o0 = manifold.getBody0();
    const btCollisionObject* o1 = manifold.getBody1();
    const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    // Between sleepers nothing changed: their pairs stand as they were (see StillTouching).
    const bool quiet0 = Quiet(o0), quiet1 = Quiet(o1);
    // Triggers go on even when both sides sleep, as their pairs owe a stay each step. Both Quiet
    // calls are made before this test so that each sleeping body gets its stamp, whatever the
    // other side answers.
    if (!trigger && quiet0 && quiet1) return false;
    // Most objects are one collider: name it once, not per contact point.
    const bool single0 = IsSingleCollider(o0), single1 = IsSingleCollider(o1);
    Collider* const fixed0 = single0 ? ColliderOf(o0, -1) : nullptr;
    Collider* const fixed1 = single1 ? ColliderOf(o1, -1) : nullptr;
    std::uint64_t lastKey = 0;
    // An index rather than a pointer, because events_ may reallocate as it grows.
    size_t lastEnter = kNone;
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = manifold.getContactPoint(j);
        const float distance = pt.getDistance();
        // A trigger overlap needs real penetration. A solid pair may start with a gap of up to
        // kTouchDistance and, once it exists, is kept by a point at any distance.
        if (trigger && distance >= 0.0f) continue;
        Collider* c0 = single0 ? fixed0 : ColliderOf(o0, pt.m_index0);
        Collider* c1 = single1 ? fixed1 : ColliderOf(o1, pt.m_index1);
        if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
        // The lower instance ID becomes a, so the pair has one key whichever way round Bullet
        // lists the objects: IDs 9 and 4 give a = 4, b = 9, swapped.
        const bool swapped = c1->GetInstanceID() < c0->GetInstanceID();
        Collider* a = swapped ? c1 : c0;
        Collider* b = swapped ? c0 : c1;
        const std::uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
        auto contact = [&] {
            // Bullet's normal points from its second object towards its first. Negating it after a
            // swap keeps the stored normal pointing from b towards a, which MakeCollision relies
            // on.
            const btVector3 n = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            return ContactPoint{FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), FromBt(n), a, b,
                                distance};
        };
        if (key == lastKey) {
            // Further points matter only to a contact that began in this manifold. For a known
            // pair or a trigger, lastEnter is kNone and they are dropped.
            if (lastEnter != kNone && events_[lastEnter].key == key) events_[lastEnter].contacts.push_back(contact());
            continue;
        }
        lastKey = key;
        lastEnter = kNone;
        PairState* p = FindPair(key);
        if (p == nullptr) {
            if (!trigger && distance > kTouchDistance) {
                lastKey = 0;  // a later point of this manifold may touch
                continue;
            }
            // The size before the push is the position the new pair is about to take.
            pairIndex.Set(key, pairs.size());
            pairs.push_back({key, a, b, trigger, false, stepIndex});
            pairLook.push_back(1);
            // The velocity of b as seen from a. DispatchEvents negates it for b's side.
            Event ev{trigger ? Event::Enter : Event::Contact, key, FromBt(VelocityOf(*b) - VelocityOf(*a)), {}};
            if (!trigger) ev.contacts.push_back(contact());
            events_.push_back(std::move(ev));
            if (!trigger) lastEnter = events_.size() - 1;
        } else if (p->lastSeen != stepIndex) {
            // One pair can show up in several manifolds. Marking it on first sight limits it to
            // one stay per step, and raising pairLook makes SettlePair visit a pair that was
            // dormant.
            p->lastSeen = stepIndex;
            pairLook[static_cast<size_t>(p - pairs.data())] = 1;
            if (p->trigger && !p->exiting) events_.push_back({Event::Stay, key, {}, {}});
        }
    }
    return trigger && !o0->isActive() && !o1->isActive();
}

// Decides what becomes of a pair after the manifolds were visited. False means the pair was erased
// and the last one may now sit at i, so the caller must look at i again instead of moving on.
bool PhysicsImpl::SettlePair(size_t i) {
    PairState& p = pairs[i];
    if (p.lastSeen == stepIndex || p.exiting) {
        p.dormant = false;
    } else if (!p.trigger && ((p.dormant && p.dormantAt == wakes) || StillTouching(p))) {
        p.dormant = true;
        p.dormantAt = wakes;
    } else if (p.trigger) {
        // The pair stays in the table until DispatchEvents has read its colliders from it. A solid
        // pair that parts is erased at once, with no event.
        p.exiting = true;
        events_.push_back({Event::Exit, p.key, {}, {}});
    } else {
        ErasePair(p.key);
        return false;
    }
    pairLook[i] = p.dormant ? 0 : 1;
    return true;
}

void PhysicsImpl::CollectContacts() {
    events_.clear();
    std::vector<btPersistentManifold*>& touched = dispatcher->touched;
    // A partial pass skips dormant pairs, so any change of wakes calls for a full one: a body that
    // woke or a static collider that moved may have ended a rest.
    const bool full = contactsFull || wakes != wakesAtCollect;
    const int manifolds = dispatcher->getNumManifolds();
    bool restingTrigger = false;
    if (full) {
        for (int m = 0; m < manifolds; ++m) restingTrigger |= VisitManifold(*dispatcher->getManifoldByIndexInternal(m));
    } else {
        // In the order of the dispatcher's list, as a walk over it meets them.
        manifoldLook.assign(static_cast<size_t>(manifolds), 0);
        // m_index1a is the manifold's place in the dispatcher's list. Flagging by place also folds
        // manifolds noted twice into one visit.
        for (const btPersistentManifold* m : touched)
            if (m->m_index1a >= 0 && m->m_index1a < manifolds) manifoldLook[static_cast<size_t>(m->m_index1a)] = 1;
        for (int m = 0; m < manifolds; ++m)
            if (manifoldLook[static_cast<size_t>(m)] != 0)
                restingTrigger |= VisitManifold(*dispatcher->getManifoldByIndexInternal(m));
    }
    touched.clear();
    // A pair neither seen now nor looked at last time stays dormant: it is
    // passed over, in the walk that settles the others in the list's order
    // (an erased pair's place is taken by the last one, looked at next).
    for (size_t i = 0; i < pairs.size();)
        if (!full && pairLook[i] == 0)
            ++i;
        else if (SettlePair(i))
            ++i;
    contactsFull = restingTrigger;
    wakesAtCollect = wakes;
}

namespace {
Collision MakeCollision(Collider& self, Collider& other, Vector3 relativeVelocity,
                        const std::vector<ContactPoint>& contacts, bool flip) {
    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = OwnerRb(other);
    // The transform is the body's when there is one, while gameObject remains that of the collider
    // itself.
    c.transform = c.rigidbody != nullptr ? &c.rigidbody->transform() : &other.transform();
    c.relativeVelocity = relativeVelocity;
    c.contacts.reserve(contacts.size());
    // Each point is copied, as the event's list serves both sides and only b's view has its
    // normals flipped. Either side then sees normals pointing towards itself.
    for (ContactPoint p : contacts) {
        if (flip) p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
        c.contacts.push_back(p);
    }
    return c;
}

// Whether a stay would reach anyone: an enabled component that takes it on the
// collider's object or, for a solid collider, on its body's (see SendToReceivers).
bool TakesStay(Collider& c) {
    const auto takes = [](const GameObject& go) {
        for (const auto& comp : go.components())
            if (comp->TakesTriggerStay() && comp->isActiveAndEnabled()) return true;
        return false;
    };
    if (takes(c.gameObject())) return true;
    const Rigidbody* rb = OwnerRb(c);
    // The body's object is asked only if it differs from the collider's, which was asked above,
    // and not for a trigger collider.
    return rb != nullptr && &rb->gameObject() != &c.gameObject() && !c.isTrigger && takes(rb->gameObject());
}
}  // namespace

void PhysicsImpl::DispatchEvents() {
    std::vector<Event> events;
    // The events are moved out first, so the loop does not walk a list that a handler could cause
    // to change.
    events.swap(events_);
    for (const Event& ev : events) {
        PairState* p = FindPair(ev.key);
        // A handler that ran earlier in this loop may have ended the pair, for instance through
        // EndPairsOf. Its remaining events are then dropped.
        if (p == nullptr) continue;
        Collider* a = p->a;
        Collider* b = p->b;
        switch (ev.kind) {
            case Event::Enter: {
                if (p->exiting) break;
                SendToReceivers(*a, OwnerRb(*a), [&](Component& c) { c.OnTriggerEnter(*b); });
                // a's handlers may have ended the pair, and b must not hear of an overlap that is
                // already over. The lookup goes by key because p may no longer be valid.
                if (FindPair(ev.key) == nullptr) break;
                SendToReceivers(*b, OwnerRb(*b), [&](Component& c) { c.OnTriggerEnter(*a); });
                break;
            }
            case Event::Stay: {
                // Every step for every trigger pair: only to the components that take it.
                if (p->exiting) break;
                if (TakesStay(*a)) {
                    SendToReceivers(*a, OwnerRb(*a), [&](Component& c) {
                        // TakesStay only tells that some component wants the stay, so each
                        // receiver is still asked.
                        if (c.TakesTriggerStay()) c.OnTriggerStay(*b);
                    });
                    if (FindPair(ev.key) == nullptr) break;
                }
                if (TakesStay(*b))
                    SendToReceivers(*b, OwnerRb(*b), [&](Component& c) {
                        if (c.TakesTriggerStay()) c.OnTriggerStay(*a);
                    });
                break;
            }
            case Event::Exit: {
                if (!p->exiting) break;
                // Erased before the handlers run, so that an EndPairsOf called from one of them
                // cannot find the pair and send a second exit.
                ErasePair(ev.key);
                SendToReceivers(*a, OwnerRb(*a), [&](Component& c) { c.OnTriggerExit(*b); });
                SendToReceivers(*b, OwnerRb(*b), [&](Component& c) { c.OnTriggerExit(*a); });
                break;
            }
            case Event::Contact: {
                Collision forA = MakeCollision(*a, *b, ev.relativeVelocity, ev.contacts, false);
                SendToReceivers(*a, OwnerRb(*a), [&](Component& c) { c.OnCollisionEnter(forA); });
                if (FindPair(ev.key) == nullptr) break;
                Collision forB = MakeCollision(*b, *a, -ev.relativeVelocity, ev.contacts, true);
                SendToReceivers(*b, OwnerRb(*b), [&](Component& c) { c.OnCollisionEnter(forB); });
                break;
            }
        }
    }
}

// Matching pairs are copied and all erased before anyone is notified, because ErasePair reorders
// the vector and handlers may change it too. Solid pairs end silently, and only triggers send an
// exit. The body of c comes from the caller, so it does not depend on c still having a slot.
void PhysicsImpl::EndPairsOf(Collider& c, Rigidbody* ownRb, bool notify) {
    std::vector<PairState> ended;
    for (const PairState& p : pairs)
        if (p.a == &c || p.b == &c) ended.push_back(p);
    for (const PairState& p : ended) ErasePair(p.key);
    if (!notify) return;
    for (const PairState& p : ended) {
        if (!p.trigger) continue;
        Collider& other = p.a == &c ? *p.b : *p.a;
        SendToReceivers(other, OwnerRb(other), [&](Component& comp) { comp.OnTriggerExit(c); });
        SendToReceivers(c, ownRb, [&](Component& comp) { comp.OnTriggerExit(other); });
    }
}

}  // namespace detail

}  // namespace fc
