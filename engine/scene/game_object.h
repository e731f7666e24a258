/*
 * An object in the world: a name, a tag, a layer, an active state and the components it owns.
 * Create goes through the World, as the constructor is private. Components enter through
 * AddComponent, which hands them to Attach, and the templates search the list in the order they
 * were added. Static searches ask the World instead of walking objects.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace fc {

class Transform;

class GameObject : public Object {
public:
    // Creates an active object in the current world, at the origin.
    static GameObject* Create(std::string name = "GameObject");
    // The tag of an object nobody tagged.
    static constexpr const char* kUntagged = "Untagged";
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    // Unlike a name or tag change, this tells the world nothing.
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform& transform() const { return *transform_; }

    // The returned pointer is not owning. It stays good as the list grows, because the vector
    // moves the unique_ptrs and not the components they hold.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // Gives the first match in order of adding, or null. A component marked destroyed is passed
    // over even while it is still in the list.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_ && IsA<T>(*c)) return CastKnown<T>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_ && IsA<T>(*c)) out.push_back(CastKnown<T>(c.get()));
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Unlike the searches above, this includes components marked destroyed that have not yet been
    // removed.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool SendMessage(std::string_view message, const MessageArg& arg = {}) const;
    bool BroadcastMessage(std::string_view message, const MessageArg& arg = {}) const;

    // Searches see active objects only, in creation order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SearchIndex;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    // The object's own switch; activeInHierarchy_ is this combined with the parent's state, kept
    // up to date by RefreshActive so that reading it needs no walk up the tree.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    bool tagIndexed_ = false;  // listed under its tag and name in the world's search index
    bool trimListed_ = false;  // has destroyed components the world removes at its next compaction
    std::uint64_t indexOrder_ = 0;
    // Null after construction, and transform() dereferences it unchecked, so it must be set before
    // transform(), SetActive or BroadcastMessage is used.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace fc

#include "engine/scene/transform.h"
