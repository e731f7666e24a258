#pragma once
// The process-wide registry of lifetime stages: subscribe per type to the
// constructed, initialized and disposed stages of every object of that type
// family, and look up the live (initialized, not yet disposed) objects.
// Types take part through the catalog in type_catalog.h; asking about a type
// outside it throws std::out_of_range.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "packages/lifetime_management/lifetime_interfaces.h"
#include "packages/time_management/delegate.h"

namespace fc::Packages::LifetimeManagement {

class Lifetime : public Component {
public:
    // One node per lifetime-aware type.
    class DelegateTree {
    public:
        DelegateTree(std::string name, std::type_index type) : name(std::move(name)), type(type) {}

        std::string name;
        std::type_index type;
        std::vector<DelegateTree*> interfaces;  // every interface of the type
        std::vector<DelegateTree*> childs;      // types one level down
        std::vector<ILifetimeBase*> cache;      // live objects of exactly this type, by initialization
        DelegateList<ILifetimeBase&> constructedDelegate;
        DelegateList<ILifetimeBase&> initializedDelegate;
        DelegateList<ILifetimeBase&> disposedDelegate;

        void InvokeConstructed(ILifetimeBase& obj) const;
        void InvokeInitialized(ILifetimeBase& obj);
        void InvokeDisposed(ILifetimeBase& obj);

        template <class T>
        T* GetCached() const {
            if (!cache.empty()) return dynamic_cast<T*>(cache.front());
            for (const DelegateTree* node : Below())
                if (!node->cache.empty()) return dynamic_cast<T*>(node->cache.front());
            return nullptr;
        }
        template <class T>
        void GetCachedList(std::vector<T*>& list) const {
            Append(cache, list);
            for (const DelegateTree* node : Below())
                if (!node->genericDefinition()) Append(node->cache, list);
        }

    private:
        // The nodes below this one, breadth-first. A node reached along several
        // paths (a class below an interface) is listed once, so no object is
        // reported twice.
        std::vector<const DelegateTree*> Below() const;
        void Invoke(const DelegateList<ILifetimeBase&> DelegateTree::*stage, ILifetimeBase& obj) const;
        bool genericDefinition() const;
        template <class T>
        static void Append(const std::vector<ILifetimeBase*>& from, std::vector<T*>& list) {
            for (ILifetimeBase* obj : from)
                if (T* t = dynamic_cast<T*>(obj)) list.push_back(t);
        }
    };

    static Lifetime& Instance();

    template <class T>
    static void AddConstructedCallback(const Delegate<T&>& callback) {
        Instance().AddConstructedCallbackInternal<T>(callback);
    }
    template <class T>
    static void AddInitializedCallback(const Delegate<T&>& callback) {
        Instance().AddInitializedCallbackInternal<T>(callback);
    }
    template <class T>
    static void AddDisposedCallback(const Delegate<T&>& callback) {
        Instance().AddDisposedCallbackInternal<T>(callback);
    }
    template <class T>
    static void RemoveConstructedCallback(const Delegate<T&>& callback) {
        Instance().RemoveConstructedCallbackInternal<T>(callback);
    }
    template <class T>
    static void RemoveInitializedCallback(const Delegate<T&>& callback) {
        Instance().RemoveInitializedCallbackInternal<T>(callback);
    }
    template <class T>
    static void RemoveDisposedCallback(const Delegate<T&>& callback) {
        Instance().RemoveDisposedCallbackInternal<T>(callback);
    }
    // Pass an empty Delegate for a stage you do not want. With useCached the
    // initialized callback also runs at once for every live object.
    template <class T>
    static void AddCallbacks(const Delegate<T&>& initializedCallback, const Delegate<T&>& disposedCallback,
                             bool useCached) {
        Instance().AddCallbacksInternal<T>(initializedCallback, disposedCallback, useCached);
    }
    template <class T>
    static void RemoveCallbacks(const Delegate<T&>& initializedCallback, const Delegate<T&>& disposedCallback) {
        Instance().RemoveCallbacksInternal<T>(initializedCallback, disposedCallback);
    }
    template <class T>
    static T* GetCached() {
        return Instance().GetCachedInternal<T>();
    }
    template <class T>
    static std::vector<T*> GetCachedList() {
        std::vector<T*> list;
        Instance().GetCachedListInternal<T>(list);
        return list;
    }
    template <class T>
    static void GetCachedList(std::vector<T*>& list) {
        Instance().GetCachedListInternal<T>(list);
    }

    // Stage reports, made by LifetimeMonoBehaviour.
    static void OnConstructed(ILifetimeConstructable& obj);
    static void OnInitialized(ILifetimeInitializable& obj);
    // Without a live registry there is nothing to tell (the world is closing).
    static void OnDisposed(ILifetimeDisposable& obj);

    template <class T>
    void AddConstructedCallbackInternal(const Delegate<T&>& callback) {
        Node(typeid(T)).constructedDelegate.Add(Widen(callback));
    }
    template <class T>
    void AddInitializedCallbackInternal(const Delegate<T&>& callback) {
        Node(typeid(T)).initializedDelegate.Add(Widen(callback));
    }
    template <class T>
    void AddDisposedCallbackInternal(const Delegate<T&>& callback) {
        Node(typeid(T)).disposedDelegate.Add(Widen(callback));
    }
    template <class T>
    void RemoveConstructedCallbackInternal(const Delegate<T&>& callback) {
        Node(typeid(T)).constructedDelegate.Remove(Widen(callback));
    }
    template <class T>
    void RemoveInitializedCallbackInternal(const Delegate<T&>& callback) {
        Node(typeid(T)).initializedDelegate.Remove(Widen(callback));
    }
    template <class T>
    void RemoveDisposedCallbackInternal(const Delegate<T&>& callback) {
        Node(typeid(T)).disposedDelegate.Remove(Widen(callback));
    }
    template <class T>
    void AddCallbacksInternal(const Delegate<T&>& initializedCallback, const Delegate<T&>& disposedCallback,
                              bool useCached) {
        DelegateTree& node = Node(typeid(T));
        if (initializedCallback) node.initializedDelegate.Add(Widen(initializedCallback));
        if (disposedCallback) node.disposedDelegate.Add(Widen(disposedCallback));
        if (!useCached || !initializedCallback) return;
        std::vector<T*> live;
        GetCachedListInternal<T>(live);
        for (T* obj : live)
            if (obj != nullptr) initializedCallback(*obj);
    }
    template <class T>
    void RemoveCallbacksInternal(const Delegate<T&>& initializedCallback, const Delegate<T&>& disposedCallback) {
        DelegateTree& node = Node(typeid(T));
        if (initializedCallback) node.initializedDelegate.Remove(Widen(initializedCallback));
        if (disposedCallback) node.disposedDelegate.Remove(Widen(disposedCallback));
    }
    template <class T>
    T* GetCachedInternal() {
        return Node(typeid(T)).template GetCached<T>();
    }
    template <class T>
    void GetCachedListInternal(std::vector<T*>& list) {
        Node(typeid(T)).template GetCachedList<T>(list);
    }
    void OnConstructedInternal(ILifetimeConstructable& obj);
    void OnInitializedInternal(ILifetimeInitializable& obj);
    void OnDisposedInternal(ILifetimeDisposable& obj);

    // The types an entry stands for (an interface: its implementors; a class:
    // itself and its subclasses), or null for a type outside the scheme.
    const std::vector<std::type_index>* GetRequiredTypes(std::type_index type);
    void InitializeTypes();
    void InitializeTrees();
    DelegateTree* AddTreeType(std::type_index type);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<Lifetime> _instance;
    static const bool staticsReset;

    void Adopt();
    DelegateTree& Node(std::type_index type);

    // A callback for T stored under the common base. Nodes below an object's
    // own type would hand it to callbacks of types it is not; those are skipped.
    template <class T>
    static LifetimeCallback Widen(const Delegate<T&>& callback) {
        return callback.template Rewrap<ILifetimeBase&>([callback](ILifetimeBase& obj) {
            if (T* t = dynamic_cast<T*>(&obj)) callback(*t);
        });
    }

    bool typesBuilt = false;
    // Keys in the order they were stored; that order fixes every childs list.
    std::unordered_map<std::type_index, std::vector<std::type_index>> availableTypes;
    std::vector<std::type_index> availableTypesOrder;
    std::unordered_map<std::type_index, std::unique_ptr<DelegateTree>> delegateTrees;
};

}  // namespace fc::Packages::LifetimeManagement
