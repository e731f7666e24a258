#pragma once
// Base of service components with a constructed, initialized and disposed
// lifecycle: constructed when created, initialized when first started,
// disposed when destroyed. Subclasses override Construct, Initialize and
// Dispose, and register in the type catalog (type_catalog.h).
#include "engine/scene/component.h"
#include "packages/lifetime_management/lifetime_interfaces.h"
#include "packages/time_management/delegate.h"

namespace fc::Packages::LifetimeManagement {

class LifetimeMonoBehaviour : public Component, public virtual ILifetime {
public:
    // Subscribing after the stage has fired calls the subscriber at once instead.
    void AddConstructed(LifetimeCallback callback) override;
    void RemoveConstructed(const LifetimeCallback& callback) override;
    void FireConstructedEvent() override;
    void AddInitialized(LifetimeCallback callback) override;
    void RemoveInitialized(const LifetimeCallback& callback) override;
    void FireInitializedEvent() override;
    void AddDisposed(LifetimeCallback callback) override;
    void RemoveDisposed(const LifetimeCallback& callback) override;
    void FireDisposedEvent() override;

    // The lifecycle hangs on these; subclasses use Construct, Initialize and Dispose.
    void Awake() final;
    void Start() final;
    void OnDestroy() final;

protected:
    virtual void Construct() {}
    virtual void Initialize() {}
    virtual void Dispose() {}

    bool isConstructed = false;
    bool isInitialized = false;
    bool isDisposed = false;
    DelegateList<ILifetimeBase&> ConstructedEvent;
    DelegateList<ILifetimeBase&> InitializedEvent;
    DelegateList<ILifetimeBase&> DisposedEvent;
    bool constructed = false;
    bool initialized = false;

private:
    void CreationStep();
};

}  // namespace fc::Packages::LifetimeManagement
