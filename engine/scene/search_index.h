#pragma once
// The world's search index: the active components by type and the active
// objects by tag and by name, each list in creation order, so a search by type or tag
// costs what it finds rather than what the scene holds. The world keeps it
// up to date as objects are created, activated, deactivated, re-tagged and
// destroyed; game code reaches it through FindObjectsOfType and
// GameObject::FindGameObjectsWithTag.
//
// A component is listed while it is enabled, on an active object and not
// destroyed; an object while it is active and not on its way out. Each type
// list also counts its revisions (a member joined or left, or one marked its
// content changed with Component::MarkChanged), so a reader can tell that
// nothing it shows has changed without looking.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

class Component;
class GameObject;

class SearchIndex {
public:
    // Tests whether a component is of the searched type (or derives from it).
    using Matcher = bool (*)(const Component&);

    // Components.
    void Add(Component& c);      // once, when the component joins the world
    void Refresh(Component& c);  // after its enabled, active or destroyed state changed
    void MarkChanged(const Component& c);

    // The listed components whose type matches, in creation order.
    std::vector<Component*> Find(std::size_t query, Matcher match) const;
    Component* FindFirst(std::size_t query, Matcher match) const;
    // Rises whenever the result of Find for this type may have changed.
    std::uint64_t Revision(std::size_t query, Matcher match) const;

    // Objects by tag and by name.
    void AddObject(GameObject& go);
    void RefreshObject(GameObject& go);
    void Retag(GameObject& go, const std::string& oldTag);
    void Rename(GameObject& go, const std::string& oldName);
    const std::vector<GameObject*>& WithTag(std::string_view tag) const;
    const std::vector<GameObject*>& Named(std::string_view name) const;
    // The objects tagged GameObject::kUntagged (most of a scene, shown and
    // hidden often) are kept in no list: asked for after a change, they are
    // picked from all the world's objects (creation order).
    const std::vector<GameObject*>& Untagged(const std::vector<std::unique_ptr<GameObject>>& all) const;

    // Many leaving at once (a scene cleared): between these, whoever leaves is
    // only marked, and the lists are closed up when next read and at the end,
    // instead of each leaver shifting every later entry. Every search answers
    // as it would otherwise. Objects marked must stay in memory until EndLeaving.
    void BeginLeaving() { ++leaving_; }
    void EndLeaving();
    // Closes up every list now; the world does so before it frees what left.
    void CloseUpAll();

    // A number for each searched type, the same for the whole run.
    template <class T>
    static std::size_t QueryOf() {
        static const std::size_t id = NextQuery();
        return id;
    }

private:
    struct Bucket {
        std::vector<Component*> members;  // creation order
        std::uint64_t revision = 0;
        mutable std::size_t tested = 0;  // queries this type has been matched against
    };
    struct Query {
        Matcher match = nullptr;
        std::vector<std::size_t> buckets;  // the types that match
    };
    static std::size_t NextQuery();
    static bool Listed(const Component& c);
    static bool Listed(const GameObject& go);
    template <class T>
    static void Insert(std::vector<T*>& list, T* item);
    template <class T>
    void Remove(std::vector<T*>& list, T* item);
    void CloseUp(std::vector<Component*>& list) const;
    void CloseUp(std::vector<GameObject*>& list) const;
    Query& QueryFor(std::size_t query, Matcher match) const;
    void CatchUp(std::size_t bucket, const Component& sample) const;

    mutable std::vector<Bucket> buckets_;       // by type slot
    mutable std::vector<Query> queries_;        // in the order this world first met them
    mutable std::vector<std::size_t> localOf_;  // QueryOf number -> place in queries_ + 1
    std::uint64_t nextOrder_ = 0;
    using ByKey = std::map<std::string, std::vector<GameObject*>, std::less<>>;
    void Join(ByKey& lists, const std::string& key, GameObject& go);
    void Leave(ByKey& lists, const std::string& key, GameObject& go, bool marked);
    mutable ByKey tags_;  // every tag but kUntagged
    mutable std::vector<GameObject*> untagged_;
    mutable bool untaggedStale_ = true;
    mutable ByKey names_;
    int leaving_ = 0;      // depth of BeginLeaving
    bool marked_ = false;  // some list holds a marked leaver
    std::uint64_t nextObjectOrder_ = 0;
};

}  // namespace fc
