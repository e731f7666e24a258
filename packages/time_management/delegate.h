#pragma once
// Callbacks with an identity, so that a list can refuse a duplicate or remove
// "that" callback again: a bound member function is the same callback when it
// has the same target object and the same method; a free function is itself;
// any other callable is equal only to its own copies. The service packages
// share this type.
#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace fc::Packages {

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    // A lambda or other callable: keep the Delegate to remove it later.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> && std::is_invocable_v<F&, Args...> &&
             !std::is_pointer_v<std::remove_cvref_t<F>>)
        Delegate(F fn)  // NOLINT: implicit, like assigning a lambda to an event
        : fn_(std::move(fn)), token_(std::make_shared<const char>()) {}

    Delegate(void (*fn)(Args...))  // NOLINT: implicit, like naming a method
        : fn_(fn), method_(fn), sameMethod_(&SameMethod<void (*)(Args...)>) {}

    template <class T, class C>
    requires std::is_base_of_v<C, T>
    static Delegate Bind(T* target, void (C::*method)(Args...)) {
        Delegate d;
        d.fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        d.target_ = Address(target);
        d.method_ = method;
        d.sameMethod_ = &SameMethod<void (C::*)(Args...)>;
        return d;
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    static Delegate Bind(const T* target, void (C::*method)(Args...) const) {
        Delegate d;
        d.fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        d.target_ = Address(target);
        d.method_ = method;
        d.sameMethod_ = &SameMethod<void (C::*)(Args...) const>;
        return d;
    }

    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Delegate& other) const { return SameIdentity(other); }

    // The same identity around another body, for lists that store callbacks
    // under a wider argument type than their callers wrote.
    template <class... B, class F>
    Delegate<B...> Rewrap(F fn) const {
        Delegate<B...> d;
        d.fn_ = std::move(fn);
        d.target_ = target_;
        d.method_ = method_;
        d.sameMethod_ = sameMethod_;
        d.token_ = token_;
        return d;
    }

    template <class... B>
    bool SameIdentity(const Delegate<B...>& other) const {
        if (!fn_ || !other.fn_) return !fn_ && !other.fn_;
        if (token_ || other.token_) return token_ == other.token_;
        return target_ == other.target_ && sameMethod_ != nullptr && sameMethod_(method_, other.method_);
    }

private:
    template <class...>
    friend class Delegate;

    template <class T>
    static const void* Address(T* target) {
        // The whole object, whichever base the caller bound through.
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(target);
        else
            return static_cast<const void*>(target);
    }
    template <class M>
    static bool SameMethod(const std::any& a, const std::any& b) {
        const M* x = std::any_cast<M>(&a);
        const M* y = std::any_cast<M>(&b);
        return x != nullptr && y != nullptr && *x == *y;
    }

    std::function<void(Args...)> fn_;
    const void* target_ = nullptr;
    std::any method_;
    bool (*sameMethod_)(const std::any&, const std::any&) = nullptr;
    std::shared_ptr<const char> token_;
};

using Action = Delegate<>;

// An ordered list of callbacks, invoked over a copy so that a callback may
// subscribe or unsubscribe while the list runs.
template <class... Args>
class DelegateList {
public:
    void Add(Delegate<Args...> d) {
        if (d) items_.push_back(std::move(d));
    }
    // Removes the last entry equal to d; nothing when there is none.
    void Remove(const Delegate<Args...>& d) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (*it == d) {
                items_.erase(std::next(it).base());
                return;
            }
    }
    bool Contains(const Delegate<Args...>& d) const {
        for (const auto& item : items_)
            if (item == d) return true;
        return false;
    }
    void Invoke(Args... args) const {
        const std::vector<Delegate<Args...>> snapshot = items_;
        for (const auto& item : snapshot) item(args...);
    }
    void Clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    int size() const { return static_cast<int>(items_.size()); }

private:
    std::vector<Delegate<Args...>> items_;
};

}  // namespace fc::Packages
