#pragma once
// Listener interfaces for plain objects that want per-frame, end-of-frame or
// per-physics-step calls from the TimeManager.
//
// The manager holds listeners as plain pointers: a listener must be removed
// before it is destroyed. Listeners are grouped by hash code; the defaults
// give every object its own code and make it equal only to itself, and a
// listener may override both to share a bucket or to count as "the same".
namespace fc::Packages::TimeManagement {

// A stable code per object, the same through whichever interface it is seen.
int ObjectHashCode(const void* mostDerived);

class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void OnUpdate() = 0;
    virtual int GetHashCode() const { return ObjectHashCode(dynamic_cast<const void*>(this)); }
    virtual bool Equals(const IUpdatable& other) const {
        return dynamic_cast<const void*>(this) == dynamic_cast<const void*>(&other);
    }
};

class ILateUpdatable {
public:
    virtual ~ILateUpdatable() = default;
    virtual void OnLateUpdate() = 0;
    virtual int GetHashCode() const { return ObjectHashCode(dynamic_cast<const void*>(this)); }
    virtual bool Equals(const ILateUpdatable& other) const {
        return dynamic_cast<const void*>(this) == dynamic_cast<const void*>(&other);
    }
};

class IFixedUpdatable {
public:
    virtual ~IFixedUpdatable() = default;
    virtual void OnFixedUpdate() = 0;
    virtual int GetHashCode() const { return ObjectHashCode(dynamic_cast<const void*>(this)); }
    virtual bool Equals(const IFixedUpdatable& other) const {
        return dynamic_cast<const void*>(this) == dynamic_cast<const void*>(&other);
    }
};

}  // namespace fc::Packages::TimeManagement
