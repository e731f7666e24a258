#pragma once
// The description of the program's lifetime-aware types that the registry
// builds its tables from. C++ has no reflection, so each class deriving from
// LifetimeMonoBehaviour, and each interface such a class implements, registers
// once, from a namespace-scope constant in the .cpp that defines its members
// (a .cpp nothing else refers to may be left out of the link):
//
//   const bool registered = RegisterLifetimeType<AdController, LifetimeMonoBehaviour, IUpdatable>();
//   const bool registeredUpdatable = RegisterLifetimeInterface<IUpdatable>();
//
// Registration order stands for declaration order; the package's own
// interfaces and LifetimeMonoBehaviour always come first. A second
// registration of a type is ignored, so an interface shared by several
// classes may be registered by each of them.
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace fc::Packages::LifetimeManagement {

struct TypeInfo {
    std::type_index type;
    std::string name;  // simple name, without namespaces
    bool isInterface = false;
    std::optional<std::type_index> baseType;          // none for interfaces and roots
    std::vector<std::type_index> declaredInterfaces;  // those named at registration
    bool containsGenericParameters = false;           // templates register concrete types only
};

class TypeCatalog {
public:
    static bool Add(TypeInfo info);
    static const std::vector<TypeInfo>& Types();
    static const TypeInfo* Find(std::type_index type);
    static bool IsInterface(std::type_index type);
    static std::optional<std::type_index> BaseType(std::type_index type);
    // Every registered interface of the type, inherited ones included: the
    // declared ones first, then those they and the base class bring in.
    static std::vector<std::type_index> Interfaces(std::type_index type);
    // Strictly below: a type is not a subclass of itself.
    static bool IsSubclassOf(std::type_index type, std::type_index of);
    static bool ContainsGenericParameters(std::type_index type);
    static std::string SimpleName(std::type_index type);
};

template <class T, class... Extends>
TypeInfo DescribeLifetimeInterface() {
    static_assert((std::is_base_of_v<Extends, T> && ...), "an interface extends only its bases");
    return TypeInfo{typeid(T), TypeCatalog::SimpleName(typeid(T)), true, std::nullopt, {typeid(Extends)...}, false};
}

// Base is the direct base class, or void for a root.
template <class T, class Base, class... Interfaces>
TypeInfo DescribeLifetimeType() {
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base must be a base of the type");
    static_assert((std::is_base_of_v<Interfaces, T> && ...), "the type must implement its interfaces");
    std::optional<std::type_index> base;
    if constexpr (!std::is_void_v<Base>) base = typeid(Base);
    return TypeInfo{typeid(T), TypeCatalog::SimpleName(typeid(T)), false, base, {typeid(Interfaces)...}, false};
}

template <class T, class... Extends>
bool RegisterLifetimeInterface() {
    return TypeCatalog::Add(DescribeLifetimeInterface<T, Extends...>());
}

template <class T, class Base, class... Interfaces>
bool RegisterLifetimeType() {
    return TypeCatalog::Add(DescribeLifetimeType<T, Base, Interfaces...>());
}

}  // namespace fc::Packages::LifetimeManagement
