#pragma once
// The lifetime-aware interfaces. ILifetimeBase is a virtual base throughout,
// so every lifetime object has exactly one and callbacks can receive it.
#include "packages/time_management/delegate.h"

namespace fc::Packages::LifetimeManagement {

class ILifetimeBase;

// Receives the object whose stage fired.
using LifetimeCallback = Delegate<ILifetimeBase&>;

class ILifetimeBase {
public:
    virtual ~ILifetimeBase() = default;
};

class ILifetimeConstructable : public virtual ILifetimeBase {
public:
    virtual void AddConstructed(LifetimeCallback callback) = 0;
    virtual void RemoveConstructed(const LifetimeCallback& callback) = 0;
    virtual void FireConstructedEvent() = 0;
};

class ILifetimeInitializable : public virtual ILifetimeBase {
public:
    virtual void AddInitialized(LifetimeCallback callback) = 0;
    virtual void RemoveInitialized(const LifetimeCallback& callback) = 0;
    virtual void FireInitializedEvent() = 0;
};

class ILifetimeDisposable : public virtual ILifetimeBase {
public:
    virtual void AddDisposed(LifetimeCallback callback) = 0;
    virtual void RemoveDisposed(const LifetimeCallback& callback) = 0;
    virtual void FireDisposedEvent() = 0;
};

class ILifetime : public virtual ILifetimeConstructable,
                  public virtual ILifetimeInitializable,
                  public virtual ILifetimeDisposable {};

}  // namespace fc::Packages::LifetimeManagement
