/*
 * Drives a component through its constructed, initialized and disposed stages from Awake, Start
 * and OnDestroy. For each stage a Fire method sets a flag, calls the object's own subscribers and
 * then reports the object to Lifetime. Construct and Initialize run before their events, Dispose
 * after its own.
 */
#include "packages/lifetime_management/lifetime_mono_behaviour.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "packages/lifetime_management/lifetime.h"

namespace fc::Packages::LifetimeManagement {
namespace {

// Subscribers are called once and forgotten: the stage never fires again.
void Fire(DelegateList<ILifetimeBase&>& subscribers, ILifetimeBase& self) {
    // The list is emptied before anyone is called, so a removal made from inside a callback finds
    // nothing and the pending callbacks still run.
    DelegateList<ILifetimeBase&> pending = std::move(subscribers);
    subscribers.Clear();
    pending.Invoke(self);
}

void Subscribe(bool fired, DelegateList<ILifetimeBase&>& subscribers, LifetimeCallback callback, ILifetimeBase& self) {
    if (fired)
        callback(self);
    else
        subscribers.Add(std::move(callback));
}

}  // namespace

void LifetimeMonoBehaviour::AddConstructed(LifetimeCallback callback) {
    Subscribe(isConstructed, ConstructedEvent, std::move(callback), *this);
}
void LifetimeMonoBehaviour::RemoveConstructed(const LifetimeCallback& callback) {
    ConstructedEvent.Remove(callback);
}
void LifetimeMonoBehaviour::FireConstructedEvent() {
    // Set before Fire, so a callback that subscribes to this stage again is called at once instead
    // of joining a list that has already been taken.
    isConstructed = true;
    Fire(ConstructedEvent, *this);
    Lifetime::OnConstructed(*this);
}

void LifetimeMonoBehaviour::AddInitialized(LifetimeCallback callback) {
    Subscribe(isInitialized, InitializedEvent, std::move(callback), *this);
}
void LifetimeMonoBehaviour::RemoveInitialized(const LifetimeCallback& callback) {
    InitializedEvent.Remove(callback);
}
void LifetimeMonoBehaviour::FireInitializedEvent() {
    isInitialized = true;
    Fire(InitializedEvent, *this);
    Lifetime::OnInitialized(*this);
}

void LifetimeMonoBehaviour::AddDisposed(LifetimeCallback callback) {
    Subscribe(isDisposed, DisposedEvent, std::move(callback), *this);
}
void LifetimeMonoBehaviour::RemoveDisposed(const LifetimeCallback& callback) {
    DisposedEvent.Remove(callback);
}
void LifetimeMonoBehaviour::FireDisposedEvent() {
    isDisposed = true;
    Fire(DisposedEvent, *this);
    Lifetime::OnDisposed(*this);
}

void LifetimeMonoBehaviour::CreationStep() {
    Construct();
    // Set only once Construct has returned: if it throws, a later Start tries again.
    constructed = true;
    FireConstructedEvent();
}

void LifetimeMonoBehaviour::Awake() {
    if (!constructed) CreationStep();
}

void LifetimeMonoBehaviour::Start() {
    if (!constructed) CreationStep();
    if (initialized) return;
    Initialize();
    // Set before the event, so a throwing subscriber cannot make a later Start run Initialize
    // twice.
    initialized = true;
    FireInitializedEvent();
}

void LifetimeMonoBehaviour::OnDestroy() {
    // The engine's destruction pass cannot take an exception (a type missing from
    // the catalog, a failing subscriber): report it and dispose all the same.
    try {
        FireDisposedEvent();
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    }
    Dispose();
}

}  // namespace fc::Packages::LifetimeManagement
