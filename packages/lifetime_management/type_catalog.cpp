/*
 * Keeps the table of registered lifetime types and answers questions about their bases, interfaces
 * and names. Registrations reach Store through Add; the queries look types up through Find and
 * follow the recorded base and interface links. A type that is not registered counts as having no
 * base and no interfaces.
 */
#include "packages/lifetime_management/type_catalog.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/scene/component.h"
#include "packages/lifetime_management/lifetime_interfaces.h"
#include "packages/lifetime_management/lifetime_mono_behaviour.h"

namespace fc::Packages::LifetimeManagement {
namespace {

struct Catalog {
    std::vector<TypeInfo> types;
    std::unordered_map<std::type_index, size_t> index;

    void Add(TypeInfo info) {
        if (index.contains(info.type)) return;
        // The position is read before the push, so it is the slot the description will fill.
        // Positions survive the vector growing, where pointers would not.
        index.emplace(info.type, types.size());
        types.push_back(std::move(info));
    }
};

// Seeded here rather than from another file's constant, so the package's own
// types are first whatever order the files are initialised in.
Catalog& Store() {
    static Catalog catalog = [] {
        Catalog c;
        // Added through c, because TypeCatalog::Add would enter Store again while this static is
        // still being initialised.
        c.Add(DescribeLifetimeInterface<ILifetimeBase>());
        c.Add(DescribeLifetimeInterface<ILifetimeConstructable, ILifetimeBase>());
        c.Add(DescribeLifetimeInterface<ILifetimeInitializable, ILifetimeBase>());
        c.Add(DescribeLifetimeInterface<ILifetimeDisposable, ILifetimeBase>());
        c.Add(DescribeLifetimeInterface<ILifetime, ILifetimeConstructable, ILifetimeInitializable, ILifetimeDisposable,
                                        ILifetimeBase>());
        c.Add(DescribeLifetimeType<LifetimeMonoBehaviour, Component, ILifetime>());
        return c;
    }();
    return catalog;
}

void AppendOnce(std::vector<std::type_index>& list, std::type_index type) {
    if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
}

}  // namespace

bool TypeCatalog::Add(TypeInfo info) {
    Store().Add(std::move(info));
    return true;
}

const std::vector<TypeInfo>& TypeCatalog::Types() {
    return Store().types;
}

const TypeInfo* TypeCatalog::Find(std::type_index type) {
    const Catalog& c = Store();
    auto it = c.index.find(type);
    // Points into the vector, so a later Add may invalidate it; use it before registering more
    // types.
    return it == c.index.end() ? nullptr : &c.types[it->second];
}

bool TypeCatalog::IsInterface(std::type_index type) {
    const TypeInfo* info = Find(type);
    return info != nullptr && info->isInterface;
}

std::optional<std::type_index> TypeCatalog::BaseType(std::type_index type) {
    const TypeInfo* info = Find(type);
    return info == nullptr ? std::nullopt : info->baseType;
}

std::vector<std::type_index> TypeCatalog::Interfaces(std::type_index type) {
    std::vector<std::type_index> out;
    const TypeInfo* info = Find(type);
    if (info == nullptr) return out;
    // Unregistered names are left out: the registry only knows what registered.
    for (std::type_index declared : info->declaredInterfaces)
        if (IsInterface(declared)) AppendOnce(out, declared);
    // LifetimeMonoBehaviour declares only ILifetime, and this step adds the constructable,
    // initializable and disposable interfaces, then ILifetimeBase. An unregistered interface
    // brings in nothing, even if its own bases are registered.
    for (std::type_index declared : info->declaredInterfaces)
        for (std::type_index inherited : Interfaces(declared)) AppendOnce(out, inherited);
    if (info->baseType)
        for (std::type_index inherited : Interfaces(*info->baseType)) AppendOnce(out, inherited);
    return out;
}

bool TypeCatalog::IsSubclassOf(std::type_index type, std::type_index of) {
    // Each base is compared before it is looked up, so an unregistered one such as a root still
    // matches; the walk then ends there. Interfaces are not followed.
    for (auto base = BaseType(type); base; base = BaseType(*base))
        if (*base == of) return true;
    return false;
}

bool TypeCatalog::ContainsGenericParameters(std::type_index type) {
    const TypeInfo* info = Find(type);
    return info != nullptr && info->containsGenericParameters;
}

std::string TypeCatalog::SimpleName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Cut at the last "::" outside template arguments.
    int depth = 0;
    // For "a::Box<b::C>" start becomes 3 at the first "::", the one inside the brackets is skipped
    // at depth 1, and "Box<b::C>" is returned.
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full.compare(i, 2, "::") == 0) start = i + 2;
    }
    return full.substr(start);
}

}  // namespace fc::Packages::LifetimeManagement
