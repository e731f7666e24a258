#pragma once
// Base of every game and engine component. Override only what you need; the
// world calls these at the moments the frame order fixes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace fc {

class GameObject;
class Transform;
class Collider;
struct Collision;

// The value that travels with SendMessage.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Vector2, Vector3, Object*>;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Starts a routine owned by this component; it runs at once to its first wait.
    Coroutine StartCoroutine(RoutineTask task);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    bool SendMessage(std::string_view message, const MessageArg& arg = {}) const;

    // False once the base OnTriggerStay has run: the class does not override
    // it, so the physics world stops calling it.
    bool TakesTriggerStay() const { return (skip_ & kSkipTriggerStay) == 0; }

    // The number of the component's type in this run (see IsA).
    std::uint32_t typeSlot() const { return typeSlot_; }

    // Tells readers of the type searches (World::Revision) that what this
    // component shows has changed.
    void MarkChanged() const;

    // Engine callbacks. The per-frame ones and OnTriggerStay that a class does
    // not override mark themselves on their first call so the world stops
    // calling them; an override must therefore not call these base versions.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // (Defined out of line, so a pass's call stays one plain virtual call.)
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnGUI();
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) { skip_ |= kSkipTriggerStay; }
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A named message sent to the object; return true when this component handles it.
    virtual bool OnMessage(std::string_view /*message*/, const MessageArg& /*arg*/) { return false; }

private:
    friend class World;
    friend class GameObject;
    friend class SearchIndex;
    static constexpr unsigned char kSkipUpdate = 1, kSkipFixedUpdate = 2, kSkipLateUpdate = 4, kSkipOnGUI = 8;
    static constexpr unsigned char kSkipTriggerStay = 16;  // not a frame pass: outside calls_
    // True when the component takes part in the frame and overrides that callback.
    bool Dispatchable(unsigned char skipBit) const { return (calls_ & skipBit) != 0; }
    // Works out calls_ again after any of the states it sums up changed.
    void RefreshCalls() {
        calls_ = started_ && enabled_ && hierarchyActive_ && !destroyed_ ? static_cast<unsigned char>(~skip_ & 15) : 0;
    }
    void Skip(unsigned char bit) {
        skip_ |= bit;
        calls_ &= static_cast<unsigned char>(~bit);
        ++skipsEver();
    }
    // Counts callbacks found not overridden, so a pass knows to drop them from its list.
    static unsigned long& skipsEver() {
        static unsigned long count = 0;
        return count;
    }
    unsigned char skip_ = 0;
    // The per-frame callbacks the passes make, one bit each: started, enabled,
    // on an active object, not destroyed, and not skipped. One byte to test.
    unsigned char calls_ = 0;
    bool hierarchyActive_ = true;  // mirror of the object's activeInHierarchy, read by every pass
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool ownsRoutines_ = false;  // has started a routine: destroying it must stop its routines
    bool indexed_ = false;       // listed in the world's search index
    bool inIndex_ = false;       // taking part in the search index at all (transforms never are)
    std::uint32_t typeSlot_ = kNoTypeSlot;
    std::uint64_t indexOrder_ = 0;

public:
    static constexpr std::uint32_t kNoTypeSlot = 0xffffffffu;
};

namespace detail {
// Numbers component types in the order a run first meets them.
std::uint32_t TypeSlotOf(const std::type_info& type);
}  // namespace detail

// True when the component is a T or derives from one. Each pair of types is
// tested with dynamic_cast once per run and remembered, so searches and
// GetComponent cost a table look-up per component, not a walk of the class
// tree with name comparisons.
template <class T>
bool IsA(const Component& c) {
    const std::uint32_t slot = c.typeSlot();
    if (slot == Component::kNoTypeSlot) return dynamic_cast<const T*>(&c) != nullptr;
    // Results per type of component: 0 not yet tested, 1 is a T, 2 is not.
    static std::vector<unsigned char> known;
    if (slot >= known.size()) known.resize(slot + 1, 0);
    if (known[slot] == 0) known[slot] = dynamic_cast<const T*>(&c) != nullptr ? 1 : 2;
    return known[slot] == 1;
}

// The component as a T, once IsA has said it is one.
template <class T>
T* CastKnown(Component* c) {
    if constexpr (requires { static_cast<T*>(c); })
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

}  // namespace fc

#include "engine/scene/game_object.h"
