/*
 * Keeps each transform's local position, rotation and scale as the stored truth and works out
 * world values from them by walking up the parents. A setter turns a world value into the parent's
 * space, stores it and calls Touch, which drops the cached world pose of the whole subtree and
 * lists the moved transforms in their logs. The next read of position or rotation refills the
 * cache. Relinking reads the old world pose before the parent link changes, since afterwards it
 * can no longer be worked out.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace fc {

// Goes down the whole subtree on every change, even where the caches are already dropped, because
// version_ and the move listing must also reach children. Moving a parent with two childless
// children raises changeCount_ by 3.
void Transform::Touch() {
    ++version_;
    positionKnown_ = false;
    rotationKnown_ = false;
    ++changeCount_;
    if (moveLog_ != nullptr && !moveListed_) {
        moveListed_ = true;
        moveLog_->moved_.push_back(this);
    }
    for (Transform* c : children_) c->Touch();
}

Transform::~Transform() {
    if (moveLog_ != nullptr) moveLog_->Forget(*this);
}

// Without clearing the links, a transform outliving its log would call Forget on a dead object
// from its own destructor.
MoveLog::~MoveLog() {
    for (Transform* t : watched_) {
        t->moveLog_ = nullptr;
        t->moveListed_ = false;
    }
}

void MoveLog::Watch(Transform& t) {
    if (t.moveLog_ == this) return;
    if (t.moveLog_ != nullptr) t.moveLog_->Forget(t);
    t.moveLog_ = this;
    t.watchIndex_ = watched_.size();
    watched_.push_back(&t);
}

// Takes constant time in watched_: the last entry fills the hole and learns its new index. With
// four watched, forgetting index 1 moves entry 3 to index 1. If t is itself the last, it is copied
// onto itself and popped.
void MoveLog::Forget(Transform& t) {
    watched_[t.watchIndex_] = watched_.back();
    watched_[t.watchIndex_]->watchIndex_ = t.watchIndex_;
    watched_.pop_back();
    if (t.moveListed_) std::erase(moved_, &t);
    t.moveLog_ = nullptr;
    t.moveListed_ = false;
}

const std::vector<Transform*>& MoveLog::Take() {
    // Swapping lets both vectors keep their storage from one call to the next. The flags must drop
    // below, or Touch would not list these transforms again.
    taken_.swap(moved_);
    moved_.clear();
    for (Transform* t : taken_) t->moveListed_ = false;
    return taken_;
}

Vector3 Transform::position() const {
    if (parent_ == nullptr) return localPosition_;
    if (!positionKnown_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionKnown_ = true;
    }
    return worldPosition_;
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ == nullptr ? p : parent_->InverseTransformPoint(p));
}

Quaternion Transform::rotation() const {
    if (parent_ == nullptr) return localRotation_;
    if (!rotationKnown_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationKnown_ = true;
    }
    return worldRotation_;
}

void Transform::setRotation(Quaternion q) {
    // The world rotation is parent * local, so the inverse of the parent goes on the left to
    // cancel it.
    setLocalRotation(parent_ == nullptr ? q : Quaternion::Inverse(parent_->rotation()) * q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Neither depends on the other: one change reaches the children.
    localPosition_ = parent_ == nullptr ? p : parent_->InverseTransformPoint(p);
    localRotation_ = (parent_ == nullptr ? q : Quaternion::Inverse(parent_->rotation()) * q).normalized();
    Touch();
}

void Transform::TurnAndAdvance(Quaternion q, float distance) {
    localRotation_ = (parent_ == nullptr ? q : Quaternion::Inverse(parent_->rotation()) * q).normalized();
    // forward() below must see the new rotation, and Touch has not run yet. The cached position
    // may stay, as it does not depend on this transform's own rotation.
    rotationKnown_ = false;
    const Vector3 p = position() + forward() * distance;
    localPosition_ = parent_ == nullptr ? p : parent_->InverseTransformPoint(p);
    Touch();
}

// Multiplies the scales axis by axis and ignores rotations between levels, so it is only
// approximate for a rotated child under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ == nullptr ? localScale_ : Vector3::Scale(parent_->lossyScale(), localScale_);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotate, then move. With scale 2, no rotation and position 5 on an axis, 3
    // becomes 11.
    const Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ == nullptr ? local : parent_->TransformPoint(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes the outermost parent first, then this level in reverse order: 11 becomes (11 - 5) / 2
    // = 3. An axis of scale 0 has no inverse and gives 0.
    const Vector3 inParent = parent_ == nullptr ? p : parent_->InverseTransformPoint(p);
    const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

// As TransformPoint, but without the position, since a vector has length and direction and no
// place.
Vector3 Transform::TransformVector(Vector3 v) const {
    const Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ == nullptr ? local : parent_->TransformVector(local);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    const Vector3 inParent = parent_ == nullptr ? v : parent_->InverseTransformVector(v);
    const Vector3 unrotated = Quaternion::Inverse(localRotation_) * inParent;
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (const Transform* p = newParent; p != nullptr; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_ != nullptr) {
        // From the back: what leaves a parent is mostly what was added to it last.
        auto& siblings = parent_->children_;
        const auto at = std::find(siblings.rbegin(), siblings.rend(), this);
        // A reverse iterator's base() is one past its element, so stepping on once first gives the
        // forward iterator to the element itself.
        if (at != siblings.rend()) siblings.erase(std::next(at).base());
    }
    parent_ = newParent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        if (parent_ != nullptr) {
            const Vector3 ps = parent_->lossyScale();
            // World scale 2 under a parent of scale 4 gives local 0.5. Under a parent axis of
            // scale 0 no local value can restore the world scale, so the world value is stored as
            // it is.
            auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
    }
    // The scale above is written straight to its field, and without worldPositionStays no setter
    // has run, so the caches still describe the old parent.
    Touch();
    if (World::Exists()) World::Get().OnHierarchyChanged();
    gameObject().RefreshActive(parent_ == nullptr || parent_->gameObject().activeInHierarchy());
}

void Transform::LeaveDyingParent() {
    if (parent_ == nullptr) return;
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    // With no parent, local and world values are the same, so the saved pose is stored directly
    // and one Touch covers it all.
    parent_ = nullptr;
    localPosition_ = worldPos;
    localRotation_ = worldRot.normalized();
    localScale_ = worldScale;
    Touch();
    if (World::Exists()) World::Get().OnHierarchyChanged();
    gameObject().RefreshActive(true);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // A failed descent goes on to the next sibling, so for "a/b" a second child named "a" is
        // tried when the first has no "b".
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

void Transform::Translate(Vector3 delta, Space space) {
    // Self turns delta by the rotation only. Scale does not stretch it, so the length stays in
    // world units.
    setPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space space) {
    const Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from point, then turns the transform by the same q so it keeps facing the
    // same way relative to point. Half a turn about the y axis through the origin takes (1, 0, 0)
    // to (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 d = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace fc
