#include "engine/scene/search_index.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace fc {
namespace {
const std::vector<GameObject*> kNone;
}  // namespace

bool SearchIndex::Listed(const Component& c) {
    return !c.destroyed_ && c.enabled_ && c.gameObject_->activeInHierarchy();
}

bool SearchIndex::Listed(const GameObject& go) {
    return go.activeInHierarchy() && !go.destroyRequested();
}

// Members are kept sorted by creation order; most joins are the newest.
template <class T>
void SearchIndex::Insert(std::vector<T*>& list, T* item) {
    const auto order = item->indexOrder_;
    if (list.empty() || list.back()->indexOrder_ < order) {
        list.push_back(item);
        return;
    }
    auto at = std::lower_bound(list.begin(), list.end(), order,
                               [](const T* m, std::uint64_t o) { return m->indexOrder_ < o; });
    if (at != list.end() && *at == item) return;  // marked as leaving, and back before it was closed up
    list.insert(at, item);
}

template <class T>
void SearchIndex::Remove(std::vector<T*>& list, T* item) {
    if (leaving_ > 0) {
        marked_ = true;  // its own listed flag, already down, marks it
        return;
    }
    auto at = std::lower_bound(list.begin(), list.end(), item->indexOrder_,
                               [](const T* m, std::uint64_t o) { return m->indexOrder_ < o; });
    if (at != list.end() && *at == item) list.erase(at);
}

void SearchIndex::CloseUp(std::vector<Component*>& list) const {
    std::erase_if(list, [](const Component* c) { return !c->indexed_; });
}

void SearchIndex::CloseUp(std::vector<GameObject*>& list) const {
    std::erase_if(list, [](const GameObject* go) { return !go->tagIndexed_; });
}

void SearchIndex::EndLeaving() {
    if (leaving_ > 0 && --leaving_ == 0) CloseUpAll();
}

void SearchIndex::CloseUpAll() {
    if (!marked_) return;
    marked_ = false;
    for (Bucket& b : buckets_) CloseUp(b.members);
    for (ByKey* lists : {&tags_, &names_})
        for (auto it = lists->begin(); it != lists->end();) {
            CloseUp(it->second);
            it = it->second.empty() ? lists->erase(it) : std::next(it);
        }
}

std::uint32_t detail::TypeSlotOf(const std::type_info& type) {
    // Only numbers types; nothing in it changes what a run does.
    static std::unordered_map<std::type_index, std::uint32_t> slots;
    return slots.try_emplace(std::type_index(type), static_cast<std::uint32_t>(slots.size())).first->second;
}

std::size_t SearchIndex::NextQuery() {
    // Only hands out numbers for types; nothing in it changes what a run does.
    static std::size_t next = 0;
    return next++;
}

// ---------------------------------------------------------------- components

void SearchIndex::Add(Component& c) {
    if (c.typeSlot_ >= buckets_.size()) buckets_.resize(c.typeSlot_ + 1);
    c.inIndex_ = true;
    c.indexOrder_ = nextOrder_++;
    c.indexed_ = false;
    Refresh(c);
}

void SearchIndex::Refresh(Component& c) {
    if (!c.inIndex_) return;  // a transform
    const bool listed = Listed(c);
    if (listed == c.indexed_) return;
    c.indexed_ = listed;
    Bucket& b = buckets_[c.typeSlot_];
    if (listed) {
        CatchUp(c.typeSlot_, c);
        Insert(b.members, &c);
    } else {
        Remove(b.members, &c);
    }
    ++b.revision;
}

void SearchIndex::MarkChanged(const Component& c) {
    if (c.indexed_) ++buckets_[c.typeSlot_].revision;
}

// A type is matched against each searched type while one of its components is
// at hand; a type with no listed component is matched when one joins.
void SearchIndex::CatchUp(std::size_t bucket, const Component& sample) const {
    const Bucket& b = buckets_[bucket];
    for (; b.tested < queries_.size(); ++b.tested) {
        Query& q = queries_[b.tested];
        if (q.match(sample)) q.buckets.push_back(bucket);
    }
}

SearchIndex::Query& SearchIndex::QueryFor(std::size_t query, Matcher match) const {
    if (query >= localOf_.size()) localOf_.resize(query + 1, 0);
    if (localOf_[query] != 0) return queries_[localOf_[query] - 1];
    // Queries are numbered in the order this world first meets them, so that a
    // type's count of queries met stays a plain count.
    queries_.push_back({match, {}});
    localOf_[query] = queries_.size();
    // Every type with a listed component has met every earlier query; meet this one now.
    for (std::size_t i = 0; i < buckets_.size(); ++i)
        if (!buckets_[i].members.empty()) CatchUp(i, *buckets_[i].members.front());
    return queries_.back();
}

std::vector<Component*> SearchIndex::Find(std::size_t query, Matcher match) const {
    const Query& q = QueryFor(query, match);
    std::vector<Component*> out;
    int filled = 0;
    for (std::size_t b : q.buckets) {
        auto& members = buckets_[b].members;
        if (marked_) CloseUp(members);
        if (members.empty()) continue;
        out.insert(out.end(), members.begin(), members.end());
        ++filled;
    }
    if (filled > 1)
        std::sort(out.begin(), out.end(),
                  [](const Component* a, const Component* b) { return a->indexOrder_ < b->indexOrder_; });
    return out;
}

Component* SearchIndex::FindFirst(std::size_t query, Matcher match) const {
    const Query& q = QueryFor(query, match);
    Component* first = nullptr;
    for (std::size_t b : q.buckets) {
        auto& members = buckets_[b].members;
        if (marked_) CloseUp(members);
        if (!members.empty() && (first == nullptr || members.front()->indexOrder_ < first->indexOrder_))
            first = members.front();
    }
    return first;
}

std::uint64_t SearchIndex::Revision(std::size_t query, Matcher match) const {
    const Query& q = QueryFor(query, match);
    std::uint64_t sum = 0;
    for (std::size_t b : q.buckets) sum += buckets_[b].revision;
    return sum;
}

// ---------------------------------------------------------------- tags

void SearchIndex::AddObject(GameObject& go) {
    go.indexOrder_ = nextObjectOrder_++;
    go.tagIndexed_ = false;
    RefreshObject(go);
}

void SearchIndex::Join(ByKey& lists, const std::string& key, GameObject& go) {
    auto it = lists.find(key);
    if (it == lists.end()) it = lists.emplace(key, std::vector<GameObject*>{}).first;
    Insert(it->second, &go);
}

void SearchIndex::Leave(ByKey& lists, const std::string& key, GameObject& go, bool marked) {
    if (auto it = lists.find(key); it != lists.end()) {
        if (marked && leaving_ > 0) {
            marked_ = true;
            return;
        }
        if (marked_) CloseUp(it->second);  // a leaver marked here must not be taken for this one
        auto at = std::lower_bound(it->second.begin(), it->second.end(), go.indexOrder_,
                                   [](const GameObject* m, std::uint64_t o) { return m->indexOrder_ < o; });
        if (at != it->second.end() && *at == &go) it->second.erase(at);
        if (it->second.empty()) lists.erase(it);  // names come and go with spawned objects
    }
}

namespace {
bool IsUntagged(std::string_view tag) {
    return tag == GameObject::kUntagged;
}
}  // namespace

void SearchIndex::RefreshObject(GameObject& go) {
    const bool listed = Listed(go);
    if (listed == go.tagIndexed_) return;
    go.tagIndexed_ = listed;
    const bool untagged = IsUntagged(go.tag());
    untaggedStale_ = untaggedStale_ || untagged;
    if (listed) {
        if (!untagged) Join(tags_, go.tag(), go);
        Join(names_, go.name(), go);
    } else {
        if (!untagged) Leave(tags_, go.tag(), go, true);
        Leave(names_, go.name(), go, true);
    }
}

const std::vector<GameObject*>& SearchIndex::Untagged(const std::vector<std::unique_ptr<GameObject>>& all) const {
    if (untaggedStale_) {
        untaggedStale_ = false;
        untagged_.clear();
        for (const auto& go : all)
            if (go != nullptr && Listed(*go) && IsUntagged(go->tag())) untagged_.push_back(go.get());
    }
    return untagged_;
}

// A marked leaver still stands in the list of its old tag or name; closing
// that list up first keeps it from being listed there again under its new one.
void SearchIndex::Retag(GameObject& go, const std::string& oldTag) {
    const bool wasUntagged = IsUntagged(oldTag), untagged = IsUntagged(go.tag());
    if (wasUntagged || untagged) untaggedStale_ = true;
    if (marked_ && !wasUntagged) Leave(tags_, oldTag, go, false);
    if (!go.tagIndexed_) return;
    if (!wasUntagged) Leave(tags_, oldTag, go, false);
    if (!untagged) Join(tags_, go.tag(), go);
}

void SearchIndex::Rename(GameObject& go, const std::string& oldName) {
    if (marked_) Leave(names_, oldName, go, false);
    if (!go.tagIndexed_) return;
    Leave(names_, oldName, go, false);
    Join(names_, go.name(), go);
}

const std::vector<GameObject*>& SearchIndex::WithTag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return kNone;
    if (marked_) CloseUp(it->second);
    return it->second;
}

const std::vector<GameObject*>& SearchIndex::Named(std::string_view name) const {
    auto it = names_.find(name);
    if (it == names_.end()) return kNone;
    if (marked_) CloseUp(it->second);
    return it->second;
}

}  // namespace fc
