/*
 * Tells listeners when lifetime objects are constructed, initialised and disposed, through a graph
 * with one DelegateTree node per type. InitializeTypes() collects the participating types from
 * TypeCatalog, and AddTreeType() links each node under its base class and its interfaces.
 * Instance() makes sure both have run before the registry is used. A reported object is then
 * looked up by its runtime type, and Invoke() spreads the event to its node's relatives.
 * delegateTrees owns the nodes; the links between them are plain pointers.
 */
#include "packages/lifetime_management/lifetime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/statics.h"
#include "engine/scene/world.h"
#include "packages/lifetime_management/helper.h"
#include "packages/lifetime_management/type_catalog.h"

namespace fc::Packages::LifetimeManagement {

// ---------------------------------------------------------------- DelegateTree

std::vector<const Lifetime::DelegateTree*> Lifetime::DelegateTree::Below() const {
    std::vector<const DelegateTree*> work(childs.begin(), childs.end());
    std::vector<const DelegateTree*> visited;
    for (size_t i = 0; i < work.size(); ++i) {
        const DelegateTree* node = work[i];
        if (std::find(visited.begin(), visited.end(), node) != visited.end()) continue;
        visited.push_back(node);
        work.insert(work.end(), node->childs.begin(), node->childs.end());
    }
    return visited;
}

bool Lifetime::DelegateTree::genericDefinition() const {
    return TypeCatalog::ContainsGenericParameters(type);
}

void Lifetime::DelegateTree::Invoke(const DelegateList<ILifetimeBase&> DelegateTree::*stage, ILifetimeBase& obj) const {
    (this->*stage).Invoke(obj);
    // Each call walks its own list, so a callback may raise further stages.
    for (const DelegateTree* node : Below()) (node->*stage).Invoke(obj);
    for (const DelegateTree* node : interfaces) (node->*stage).Invoke(obj);
}

void Lifetime::DelegateTree::InvokeConstructed(ILifetimeBase& obj) const {
    Invoke(&DelegateTree::constructedDelegate, obj);
}

void Lifetime::DelegateTree::InvokeInitialized(ILifetimeBase& obj) {
    // Noted before the callbacks run, so the object is already in cache by then. The pointer is
    // not owned and stays until InvokeDisposed() removes it.
    cache.push_back(&obj);
    Invoke(&DelegateTree::initializedDelegate, obj);
}

void Lifetime::DelegateTree::InvokeDisposed(ILifetimeBase& obj) {
    // Taken out before the callbacks; an object that was never initialised is not found and only
    // raises the event.
    if (auto it = std::find(cache.begin(), cache.end(), &obj); it != cache.end()) cache.erase(it);
    Invoke(&DelegateTree::disposedDelegate, obj);
}

// ---------------------------------------------------------------- registry

const bool Lifetime::staticsReset = Statics::OnReset([] { _instance = nullptr; });

Lifetime& Lifetime::Instance() {
    Lifetime* registry = _instance.get();
    if (registry == nullptr) {
        registry = World::Get().FindObjectOfType<Lifetime>();
        if (registry == nullptr) registry = GameObject::Create("Lifetime")->AddComponent<Lifetime>();
        // Inside a scene build Awake comes later; this one is the registry from now on.
        registry->Adopt();
    }
    if (!registry->typesBuilt) registry->InitializeTypes();
    return *registry;
}

void Lifetime::Adopt() {
    _instance = this;
    fc::DontDestroyOnLoad(&gameObject());
    if (!typesBuilt) InitializeTypes();
}

void Lifetime::Awake() {
    if (Lifetime* known = _instance.get(); known != nullptr && known != this) {
        Destroy(&gameObject());
        return;
    }
    Adopt();
}

void Lifetime::OnDestroy() {
    // The handle reads null only once the object is freed; forget it now.
    if (_instance.get() == this) _instance = nullptr;
}

void Lifetime::OnConstructed(ILifetimeConstructable& obj) {
    Instance().OnConstructedInternal(obj);
}
void Lifetime::OnInitialized(ILifetimeInitializable& obj) {
    Instance().OnInitializedInternal(obj);
}
void Lifetime::OnDisposed(ILifetimeDisposable& obj) {
    // Reads the handle and not Instance(), so a late disposal does not create a new registry;
    // without one the event is dropped.
    if (Lifetime* registry = _instance.get()) registry->OnDisposedInternal(obj);
}

void Lifetime::OnConstructedInternal(ILifetimeConstructable& obj) {
    Node(typeid(obj)).InvokeConstructed(obj);
}
void Lifetime::OnInitializedInternal(ILifetimeInitializable& obj) {
    Node(typeid(obj)).InvokeInitialized(obj);
}
// typeid gives the runtime type, so this has to be called before the object's destruction reaches
// a base class, where it would name that base.
void Lifetime::OnDisposedInternal(ILifetimeDisposable& obj) {
    Node(typeid(obj)).InvokeDisposed(obj);
}

Lifetime::DelegateTree& Lifetime::Node(std::type_index type) {
    auto it = delegateTrees.find(type);
    if (it == delegateTrees.end())
        throw std::out_of_range("Lifetime: " + TypeCatalog::SimpleName(type) + " is not a registered lifetime type");
    return *it->second;
}

// Null for a type that takes no part. The pointer goes into availableTypes and holds until the
// next InitializeTypes() clears it.
const std::vector<std::type_index>* Lifetime::GetRequiredTypes(std::type_index type) {
    if (!typesBuilt) InitializeTypes();
    auto it = availableTypes.find(type);
    return it == availableTypes.end() ? nullptr : &it->second;
}

void Lifetime::InitializeTypes() {
    availableTypes.clear();
    availableTypesOrder.clear();
    const std::vector<std::type_index> stages{typeid(ILifetime), typeid(ILifetimeConstructable),
                                              typeid(ILifetimeInitializable), typeid(ILifetimeDisposable)};
    std::vector<std::type_index> participating;
    // A type takes part when one of its interfaces is a lifetime stage; all its other interfaces
    // then come along, stage or not.
    for (const TypeInfo& info : TypeCatalog::Types()) {
        const std::vector<std::type_index> interfaces = TypeCatalog::Interfaces(info.type);
        if (!Helper::Contains(interfaces, stages)) continue;
        participating.push_back(info.type);
        for (std::type_index i : interfaces)
            if (std::find(participating.begin(), participating.end(), i) == participating.end())
                participating.push_back(i);
    }
    // An interface maps to the types that list it; a class maps to itself first and then its
    // subclasses. With B derived from A, A gives [A, B] and B gives [B].
    for (std::type_index x : participating) {
        std::vector<std::type_index> required;
        if (TypeCatalog::IsInterface(x)) {
            for (std::type_index y : participating) {
                if (y == x) continue;
                const std::vector<std::type_index> interfaces = TypeCatalog::Interfaces(y);
                if (std::find(interfaces.begin(), interfaces.end(), x) != interfaces.end()) required.push_back(y);
            }
        } else {
            required.push_back(x);
            for (std::type_index y : participating)
                if (TypeCatalog::IsSubclassOf(y, x)) required.push_back(y);
        }
        // A type listed twice keeps its first array.
        if (availableTypes.emplace(x, std::move(required)).second) availableTypesOrder.push_back(x);
    }
    typesBuilt = true;
    InitializeTrees();
}

void Lifetime::InitializeTrees() {
    // Goes by the ordered list, since the order in which nodes are made decides the order of
    // childs and so of the callbacks.
    for (std::type_index type : availableTypesOrder) AddTreeType(type);
}

Lifetime::DelegateTree* Lifetime::AddTreeType(std::type_index type) {
    const std::vector<std::type_index> interfaces = TypeCatalog::Interfaces(type);
    // A class outside the lifetime system gets no node, which is why the base link below is
    // tested; an interface always gets one, so its link is not.
    if (!TypeCatalog::IsInterface(type) &&
        std::find(interfaces.begin(), interfaces.end(), std::type_index(typeid(ILifetimeBase))) == interfaces.end())
        return nullptr;
    // Returning early here also keeps each link from being added twice.
    if (auto it = delegateTrees.find(type); it != delegateTrees.end()) return it->second.get();
    // Stored before its relatives are visited, so a cycle ends here.
    auto owned = std::make_unique<DelegateTree>(TypeCatalog::SimpleName(type), type);
    DelegateTree* node = owned.get();
    delegateTrees.emplace(type, std::move(owned));
    if (const auto base = TypeCatalog::BaseType(type))
        if (DelegateTree* baseNode = AddTreeType(*base)) baseNode->childs.push_back(node);
    for (std::type_index i : interfaces) {
        DelegateTree* interfaceNode = AddTreeType(i);
        interfaceNode->childs.push_back(node);
        node->interfaces.push_back(interfaceNode);
    }
    return node;
}

}  // namespace fc::Packages::LifetimeManagement
