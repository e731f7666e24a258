#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace fc {

enum class Space { World, Self };

class Transform;

// The watched transforms that moved since the reader last took them, each
// listed once however often it moved: a reader that mirrors transforms (the
// physics world) watches those it mirrors and visits the moved ones instead of
// comparing every one. A move of a transform moves its children too, so a
// watched child is listed when its parent moves. Either side may go first: a
// destroyed transform leaves the log, a destroyed log lets go of its transforms.
//
//   log.Watch(collider.transform());
//   for (Transform* t : log.Take()) ...  // valid until the next Take
class MoveLog {
public:
    MoveLog() = default;
    MoveLog(const MoveLog&) = delete;
    MoveLog& operator=(const MoveLog&) = delete;
    ~MoveLog();

    // From now on its moves are listed here (a transform is watched by one log at a time).
    void Watch(Transform& t);
    bool empty() const { return moved_.empty(); }
    // The transforms moved since the last call, in the order they first moved.
    const std::vector<Transform*>& Take();

private:
    friend class Transform;
    void Forget(Transform& t);
    std::vector<Transform*> watched_;
    std::vector<Transform*> moved_;
    std::vector<Transform*> taken_;
};

// Position, rotation and scale of an object, relative to its parent.
class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // Turns to the world rotation q, then moves distance along the new
    // forward: the pose setRotation(q) and then setPosition(position() +
    // forward() * distance) give, with one change for the children.
    void TurnAndAdvance(Quaternion q, float distance);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(Vector3 f) { setRotation(Quaternion::LookRotation(f)); }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void setParent(Transform* p) { SetParent(p, true); }
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path "a/b/c" of names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void DetachChildren();

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    // Rises on every change of this transform; physics reads it to see moves made by code.
    unsigned version() const { return version_; }
    // Rises on every change of any transform; lets physics skip its scan of moved colliders when nothing moved.
    static unsigned long long changeCount() { return changeCount_; }

private:
    friend class World;
    friend class GameObject;
    friend class MoveLog;
    void Touch();
    // The parent is being destroyed with this transform and drops its list of
    // children itself: the parent link goes, the world pose stays.
    void LeaveDyingParent();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned version_ = 0;
    // The world position and rotation as last worked out; a change of this
    // transform or of any parent (Touch reaches every child) forgets them.
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable bool positionKnown_ = false;
    mutable bool rotationKnown_ = false;
    MoveLog* moveLog_ = nullptr;  // watching this transform's moves
    size_t watchIndex_ = 0;       // in moveLog_->watched_
    bool moveListed_ = false;     // in moveLog_->moved_
    static inline unsigned long long changeCount_ = 0;
};

inline Transform& Component::transform() const {
    return gameObject_->transform();
}

}  // namespace fc

// Hierarchy searches need both GameObject and Transform complete.
namespace fc {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
        auto sub = child->gameObject().template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent())
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace fc
