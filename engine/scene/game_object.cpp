/*
 * Carries out what objects and components ask for, changing local state first and then telling the
 * World, so the world always sees the new values. Attach gives a component its owner, type slot
 * and active state before registering it. SetActive passes the change down the transform tree
 * through RefreshActive. Messages go to an object's components in order, and broadcasts go on to
 * its children. The base frame callbacks clear their own call bits.
 */
#include "engine/scene/game_object.h"

#include <utility>

#include "engine/scene/world.h"

namespace fc {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Get().CreateObject(std::move(name));
}

void GameObject::setName(std::string n) {
    if (n == name_) return;
    // The former name is kept because the world gets both: by the time OnRenamed runs, name()
    // already reads the new one.
    const std::string old = std::exchange(name_, std::move(n));
    World::Get().OnRenamed(*this, old);
}

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    const std::string old = std::exchange(tag_, std::move(t));
    World::Get().OnTagChanged(*this, old);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.gameObject_ = this;
    // typeid on a reference to a polymorphic object gives its actual class, so the slot is that of
    // the derived component though the pointer is to Component.
    ref.typeSlot_ = detail::TypeSlotOf(typeid(ref));
    ref.hierarchyActive_ = activeInHierarchy_;
    ref.RefreshCalls();
    components_.push_back(std::move(c));
    // Registration comes last: the component is then owned by the list and its back pointer, slot
    // and call bits are set.
    World::Get().Register(ref);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    const Transform* p = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent, SetActive(true) sets
    // activeSelf_ but activeInHierarchy_ stays false, and the world is not told.
    RefreshActive(p == nullptr || p->gameObject().activeInHierarchy());
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        World::Get().OnActiveChanged(*this);
    }
    // Copy: callbacks may reparent children.
    const std::vector<Transform*> kids = transform_->children();
    // The member is read afresh for each child, so if a callback switches this object again the
    // remaining children get the newer state.
    for (Transform* child : kids) child->gameObject().RefreshActive(activeInHierarchy_);
}

bool GameObject::SendMessage(std::string_view message, const MessageArg& arg) const {
    bool handled = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // OnMessage stands before the || so that it runs even when an earlier component has
        // handled the message; swapped, the first success would silence the rest.
        if (!c->destroyed_) handled = c->OnMessage(message, arg) || handled;
    }
    return handled;
}

bool GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) const {
    bool handled = SendMessage(message, arg);
    const std::vector<Transform*> kids = transform_->children();
    for (Transform* child : kids) handled = child->gameObject().BroadcastMessage(message, arg) || handled;
    return handled;
}

GameObject* GameObject::Find(std::string_view name) {
    const auto& named = World::Get().ObjectsNamed(name);
    return named.empty() ? nullptr : named.front();
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    const auto& tagged = World::Get().ObjectsWithTag(tag);
    return tagged.empty() ? nullptr : tagged.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::Get().ObjectsWithTag(tag);
}

// --- Component ---

void Component::Update() {
    // Clears bit 1, so calls_ goes from 15 to 14. The bit also stays in skip_, so a later
    // RefreshCalls gives 14 again, not 15.
    Skip(kSkipUpdate);
}
void Component::FixedUpdate() {
    Skip(kSkipFixedUpdate);
}
void Component::LateUpdate() {
    Skip(kSkipLateUpdate);
}
void Component::OnGUI() {
    Skip(kSkipOnGUI);
}

const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Must precede the call to the world, so that the call bits already match enabled_ when it
    // reacts.
    RefreshCalls();
    World::Get().OnEnabledChanged(*this);
}

void Component::MarkChanged() const {
    World::Get().OnComponentChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(RoutineTask task) {
    return World::Get().StartRoutine(*this, std::move(task));
}
void Component::StopCoroutine(Coroutine routine) {
    World::Get().StopRoutine(routine);
}
void Component::StopAllCoroutines() {
    World::Get().StopRoutines(*this);
}

bool Component::SendMessage(std::string_view message, const MessageArg& arg) const {
    return gameObject_->SendMessage(message, arg);
}

}  // namespace fc
