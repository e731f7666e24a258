#pragma once
// The world: every live object, the frame loop, scenes and the systems
// (physics, navigation, drawing) that hook into the frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/routine.h"
#include "engine/scene/search_index.h"

namespace fc {

// Where a system stands in the frame. At every point of the frame (each
// hook below) the systems run in this order, and systems of one phase in the
// order they were made: the stand-in players first, so what they press is
// seen by everything after them; physics, then navigation on the stepped
// world; UI events; the game's own systems; the immediate-mode GUI; then the
// lists the drawing reads, the drawing itself and the screenshot after it.
enum class SystemPhase { Players, Physics, Navigation, UiEvents, Game, Gui, SceneIndex, Drawing, Capture };

// A server that takes part in the frame. Physics, navigation and the
// backends derive from it; the world owns one of each type.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Fixed for the type: the world orders its systems by it.
    virtual SystemPhase phase() const { return SystemPhase::Game; }
    virtual void FixedStep(float /*dt*/) {}    // after the components' FixedUpdate
    virtual void BeforeUpdate() {}             // after Start, before Update (UI pointer events)
    virtual void AfterUpdate(float /*dt*/) {}  // after Update, before routines
    virtual void BeginGUI() {}                 // around the OnGUI pass
    virtual void EndGUI() {}
    virtual void Render() {}    // drawing, before OnGUI
    virtual void EndFrame() {}  // after destruction, before a scene load
    virtual void BeforeSceneUnload() {}
    virtual void AfterSceneLoad() {}
    virtual void OnComponentDestroyed(Component&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to. Exactly one exists while a game or test runs.
    static World& Get();
    static bool Exists();

    // One frame: fixed steps, Start, Update, routines, LateUpdate, drawing and
    // OnGUI, end-of-frame routines, destruction, a requested scene load.
    void Step(float unscaledDt);
    int frameIndex() const;
    // The Update pass of a frame on its own (Step runs it; benchmarks time it).
    void DispatchUpdate();

    // Systems, created on first use and kept for the world's life; they run
    // in the order of their phase (SystemPhase).
    template <class T>
    T& System() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        systems_.emplace(std::type_index(typeid(T)), std::move(owned));
        InsertSystem(ref);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Objects.
    GameObject* CreateObject(std::string name);
    void Destroy(Object* object, float delay = 0.0f);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Searches by type see enabled components on active objects, in creation
    // order, and cost what they find (the search index keeps the lists).
    template <class T>
    T* FindObjectOfType() const {
        return CastKnown<T>(index_.FindFirst(SearchIndex::QueryOf<T>(), &fc::IsA<T>));
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : index_.Find(SearchIndex::QueryOf<T>(), &fc::IsA<T>)) out.push_back(CastKnown<T>(c));
        return out;
    }
    // Rises whenever what FindObjectsOfType<T> returns, or what one of those
    // components shows (Component::MarkChanged), may have changed.
    template <class T>
    std::uint64_t Revision() const {
        return index_.Revision(SearchIndex::QueryOf<T>(), &fc::IsA<T>);
    }
    // Rises whenever an object is renamed or moved to another parent.
    std::uint64_t hierarchyRevision() const { return hierarchyRevision_; }
    // The active objects with this tag, in creation order.
    const std::vector<GameObject*>& ObjectsWithTag(std::string_view tag) const {
        return tag == GameObject::kUntagged ? index_.Untagged(objects_) : index_.WithTag(tag);
    }
    // The active objects with this name, in creation order.
    const std::vector<GameObject*>& ObjectsNamed(std::string_view name) const { return index_.Named(name); }
    // Every live component, creation order (systems walk this to find theirs).
    const std::vector<Component*>& components() const { return components_; }

    // Deferred Awake: while a build is open, new components wait; closing the
    // outermost build runs Awake and OnEnable in creation order.
    void BeginBuild();
    void EndBuild();

    // Scenes.
    void RegisterScene(std::string name, std::function<void()> builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    void RequestLoad(std::string name);
    void LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    bool loadPending() const { return !pendingScene_.empty(); }

    // Routines.
    Coroutine StartRoutine(Component& owner, RoutineTask task);
    void StopRoutine(Coroutine id);
    void StopRoutines(const Component& owner);
    int routineCount() const { return static_cast<int>(routines_.size()); }

    // Called by GameObject and Component.
    void OnActiveChanged(GameObject& go);
    void OnEnabledChanged(Component& c);
    void Register(Component& c);
    void OnTagChanged(GameObject& go, const std::string& oldTag);
    void OnHierarchyChanged() { ++hierarchyRevision_; }
    void OnRenamed(GameObject& go, const std::string& oldName);
    void OnComponentChanged(const Component& c) { index_.MarkChanged(c); }

private:
    struct Routine {
        int id;
        Ref<Component> owner;
        RoutineTask::Handle handle;
        const Component* ownerRaw;
        bool dead;
        // Waiting on game seconds (itself or the routine it waits for) until then; below zero: look each time.
        double sleepsUntil = -1.0;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };

    void RunFixedSteps(float scaledDt);
    void RunStarts();
    void ResumeRoutines(bool endOfFrame);
    void ResumeRoutinesCleanup();
    void DestroyMarked();
    // parentGoing: the parent is destroyed with it and drops its list of children at once.
    void DestroyNow(GameObject& go, bool parentGoing = false);
    void DestroyComponentNow(Component& c);
    void AwakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void Compact();
    void ClearScene(bool keepSurvivors);
    template <class F>
    void ForEachSystem(F&& f);
    // Into the run order: after every system of its phase or an earlier one.
    void InsertSystem(WorldSystem& system);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // Per frame pass (Update, FixedUpdate, LateUpdate, OnGUI), the components
    // that have not shown they leave it alone, in creation order: a pass costs
    // the components it calls.
    enum Pass { kUpdatePass, kFixedPass, kLatePass, kGUIPass, kPasses };
    std::vector<Component*> passes_[kPasses];
    template <class Call>
    void RunPass(Pass pass, unsigned char bit, Call call);
    // The pass running now, if any. Components made during it join its list
    // when it ends (they start next frame, so it would not call them anyway),
    // so the list does not grow under the walk.
    int runningPass_ = -1;
    std::vector<Component*> joiners_;
    // By type slot: the frame callbacks a type was seen not to override. A
    // component of such a type joins only the passes it takes part in, so
    // hidden objects that never run do not lengthen every pass.
    std::vector<unsigned char> knownSkips_;
    unsigned char KnownSkips(const Component& c) const {
        return c.typeSlot_ < knownSkips_.size() ? knownSkips_[c.typeSlot_] : 0;
    }
    void LearnSkip(const Component& c, unsigned char bit);
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> unstarted_;
    // The first unstartedKnown_ of unstarted_ were found unable to start, and
    // nothing that could change that (an Awake, an object shown, a component
    // enabled: startEpoch_ counts them) has happened since.
    size_t unstartedKnown_ = 0;
    std::uint64_t startEpoch_ = 0;
    void StartStatesChanged() {
        unstartedKnown_ = 0;
        ++startEpoch_;
    }
    // Destroyed since the last compaction: objects whose components were
    // destroyed, and how many objects and listed components died, so a
    // compaction costs what was destroyed (they are near the ends of the lists).
    std::vector<GameObject*> trim_;
    size_t deadObjects_ = 0;
    size_t deadComponents_ = 0;
    int buildDepth_ = 0;
    std::vector<Object*> marked_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<Routine> routines_;
    int nextRoutineId_ = 1;
    bool compactNeeded_ = false;
    SearchIndex index_;
    std::uint64_t hierarchyRevision_ = 0;

    std::map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;

    std::map<std::string, std::function<void()>, std::less<>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    double fixedAccumulator_ = 0.0;
};

// Engine-style free functions game code calls.
void Destroy(Object* object, float delay = 0.0f);
inline void Destroy(GameObject& object, float delay = 0.0f) {
    Destroy(static_cast<Object*>(&object), delay);
}
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType() {
    return World::Get().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    return World::Get().FindObjectsOfType<T>();
}

class SceneManager {
public:
    // The scene is replaced at the end of the frame; an unknown name logs an error and loads nothing.
    static void LoadScene(const std::string& name);
    static const std::string& activeSceneName() { return World::Get().sceneName(); }
    static void RegisterScene(std::string name, std::function<void()> builder) {
        World::Get().RegisterScene(std::move(name), std::move(builder));
    }
};

}  // namespace fc
