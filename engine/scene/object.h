#pragma once
// Base of everything that lives in the world, and the weak handle Ref<T>
// through which objects refer to each other.
#include <memory>
#include <type_traits>

namespace fc {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object dies.
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // True once Destroy has been requested; the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

private:
    friend class World;
    std::shared_ptr<detail::Anchor> anchor_;
    int instanceId_;
    bool destroyRequested_ = false;
};

// A weak reference: reads as null once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {  // NOLINT: implicit, like assigning a reference field
        if (target != nullptr) anchor_ = static_cast<const Object*>(target)->anchor();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return anchor_ && anchor_->target != nullptr ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    void reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace fc
