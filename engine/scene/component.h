#pragma once
// Base of every game and engine component. Override only what you need; the
// world calls these at the moments the frame order fixes.
#include <string>
#include <string_view>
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

    // Engine callbacks. The per-frame ones that a class does not override mark
    // themselves on their first call so the world stops calling them; an
    // override must therefore not call these base versions.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { skip_ |= kSkipUpdate; }
    virtual void FixedUpdate() { skip_ |= kSkipFixedUpdate; }
    virtual void LateUpdate() { skip_ |= kSkipLateUpdate; }
    virtual void OnGUI() { skip_ |= kSkipOnGUI; }
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A named message sent to the object; return true when this component handles it.
    virtual bool OnMessage(std::string_view /*message*/, const MessageArg& /*arg*/) { return false; }

private:
    friend class World;
    friend class GameObject;
    static constexpr unsigned char kSkipUpdate = 1, kSkipFixedUpdate = 2, kSkipLateUpdate = 4, kSkipOnGUI = 8;
    // True when the component takes part in the frame and overrides that callback.
    bool Dispatchable(unsigned char skipBit) const;
    unsigned char skip_ = 0;
    bool hierarchyActive_ = true;  // mirror of the object's activeInHierarchy, read by every pass
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
};

}  // namespace fc

#include "engine/scene/game_object.h"
