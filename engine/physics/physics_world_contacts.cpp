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
    return obj->getUserIndex3() != kOwnerBody || static_cast<const BodySlot*>(obj->getUserPointer())->parts.size() <= 1;
}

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
    if (s != nullptr && s->body != nullptr)
        return s->body->velocityStep + 1 == s->body->owner->stepIndex ? s->body->preStepVelocity : btVector3(0, 0, 0);
    if (c.kind() == Collider::Kind::Controller) return ToBt(static_cast<const CharacterController&>(c).velocity());
    return {0, 0, 0};
}
}  // namespace

PairState* PhysicsImpl::FindPair(std::uint64_t key) {
    const size_t i = pairIndex.Find(key);
    return i == PairIndex::kAbsent ? nullptr : &pairs[i];
}

void PhysicsImpl::ErasePair(std::uint64_t key) {
    const size_t i = pairIndex.Find(key);
    if (i == PairIndex::kAbsent) return;
    pairIndex.Erase(key);
    if (i + 1 != pairs.size()) {
        pairs[i] = pairs.back();
        pairIndex.Set(pairs[i].key, i);
    }
    pairs.pop_back();
}

// Asleep since before this step's collision pass, so Bullet left its contacts
// as they were: static colliders always, bodies from the step after the
// contacts first found them asleep (WriteBack marks them awake again).
bool PhysicsImpl::Quiet(const btCollisionObject* obj) const {
    if (obj->isActive()) return false;
    if (obj->getUserIndex3() != kOwnerBody) return true;
    auto* b = static_cast<BodySlot*>(obj->getUserPointer());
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
        if (s->body != nullptr) {
            if (s->body->quietSince >= stepIndex) return false;
        } else if (s->mover || s->object == nullptr || s->movedAt > p.lastSeen) {
            return false;
        }
    }
    return true;
}

void PhysicsImpl::CollectContacts() {
    events_.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Between sleepers nothing changed: their pairs stand as they were (see StillTouching).
        const bool quiet0 = Quiet(o0), quiet1 = Quiet(o1);
        if (!trigger && quiet0 && quiet1) continue;
        // Most objects are one collider: name it once, not per contact point.
        const bool single0 = IsSingleCollider(o0), single1 = IsSingleCollider(o1);
        Collider* const fixed0 = single0 ? ColliderOf(o0, -1) : nullptr;
        Collider* const fixed1 = single1 ? ColliderOf(o1, -1) : nullptr;
        std::uint64_t lastKey = 0;
        size_t lastEnter = kNone;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            const float distance = pt.getDistance();
            if (trigger && distance >= 0.0f) continue;
            Collider* c0 = single0 ? fixed0 : ColliderOf(o0, pt.m_index0);
            Collider* c1 = single1 ? fixed1 : ColliderOf(o1, pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            const bool swapped = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            const std::uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
            auto contact = [&] {
                const btVector3 n = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                return ContactPoint{FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), FromBt(n), a, b,
                                    distance};
            };
            if (key == lastKey) {
                if (lastEnter != kNone && events_[lastEnter].key == key)
                    events_[lastEnter].contacts.push_back(contact());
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
                pairIndex.Set(key, pairs.size());
                pairs.push_back({key, a, b, trigger, false, stepIndex});
                Event ev{trigger ? Event::Enter : Event::Contact, key, FromBt(VelocityOf(*b) - VelocityOf(*a)), {}};
                if (!trigger) ev.contacts.push_back(contact());
                events_.push_back(std::move(ev));
                if (!trigger) lastEnter = events_.size() - 1;
            } else if (p->lastSeen != stepIndex) {
                p->lastSeen = stepIndex;
                if (p->trigger && !p->exiting) events_.push_back({Event::Stay, key, {}, {}});
            }
        }
    }
    for (size_t i = 0; i < pairs.size();) {
        PairState& p = pairs[i];
        if (p.lastSeen == stepIndex || p.exiting) {
            p.dormant = false;
            ++i;
        } else if (!p.trigger && ((p.dormant && p.dormantAt == wakes) || StillTouching(p))) {
            p.dormant = true;
            p.dormantAt = wakes;
            ++i;
        } else if (p.trigger) {
            p.exiting = true;
            events_.push_back({Event::Exit, p.key, {}, {}});
            ++i;
        } else {
            ErasePair(p.key);
        }
    }
}

namespace {
Collision MakeCollision(Collider& self, Collider& other, Vector3 relativeVelocity,
                        const std::vector<ContactPoint>& contacts, bool flip) {
    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = OwnerRb(other);
    c.transform = c.rigidbody != nullptr ? &c.rigidbody->transform() : &other.transform();
    c.relativeVelocity = relativeVelocity;
    c.contacts.reserve(contacts.size());
    for (ContactPoint p : contacts) {
        if (flip) p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
        c.contacts.push_back(p);
    }
    return c;
}
}  // namespace

void PhysicsImpl::DispatchEvents() {
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& ev : events) {
        PairState* p = FindPair(ev.key);
        if (p == nullptr) continue;
        Collider* a = p->a;
        Collider* b = p->b;
        switch (ev.kind) {
            case Event::Enter: {
                if (p->exiting) break;
                SendToReceivers(*a, OwnerRb(*a), [&](Component& c) { c.OnTriggerEnter(*b); });
                if (FindPair(ev.key) == nullptr) break;
                SendToReceivers(*b, OwnerRb(*b), [&](Component& c) { c.OnTriggerEnter(*a); });
                break;
            }
            case Event::Stay: {
                // Every step for every trigger pair: only the components that take it.
                if (p->exiting) break;
                SendToReceivers(*a, OwnerRb(*a), [&](Component& c) {
                    if (c.TakesTriggerStay()) c.OnTriggerStay(*b);
                });
                if (FindPair(ev.key) == nullptr) break;
                SendToReceivers(*b, OwnerRb(*b), [&](Component& c) {
                    if (c.TakesTriggerStay()) c.OnTriggerStay(*a);
                });
                break;
            }
            case Event::Exit: {
                if (!p->exiting) break;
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
