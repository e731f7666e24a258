#include "engine/scene/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace fc {
namespace {
World* g_world = nullptr;

std::map<std::string, std::function<void()>, std::less<>>& SceneRegistry() {
    static std::map<std::string, std::function<void()>, std::less<>> registry;
    return registry;
}
}  // namespace

World::World() {
    assert(g_world == nullptr && "only one world at a time");
    g_world = this;
    Time::s() = TimeState{};
}

World::~World() {
    ClearScene(false);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    systems_.clear();
    if (g_world == this) g_world = nullptr;
}

World& World::Get() {
    assert(g_world != nullptr && "no world exists");
    return *g_world;
}

bool World::Exists() {
    return g_world != nullptr;
}

int World::frameIndex() const {
    return Time::frameCount();
}

// A hook may create another system: one of a later phase still runs in this
// pass, one of an earlier phase from the next.
template <class F>
void World::ForEachSystem(F&& f) {
    for (size_t i = 0; i < systemOrder_.size(); ++i) {
        WorldSystem* system = systemOrder_[i];
        const size_t count = systemOrder_.size();
        f(*system);
        if (systemOrder_.size() != count)
            i = static_cast<size_t>(std::find(systemOrder_.begin(), systemOrder_.end(), system) - systemOrder_.begin());
    }
}

void World::InsertSystem(WorldSystem& system) {
    const auto after =
        std::upper_bound(systemOrder_.begin(), systemOrder_.end(), system.phase(),
                         [](SystemPhase phase, const WorldSystem* other) { return phase < other->phase(); });
    systemOrder_.insert(after, &system);
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    index_.AddObject(*go);
    auto transform = std::make_unique<Transform>();
    go->transform_ = transform.get();
    go->Attach(std::move(transform));
    return go;
}

void World::Register(Component& c) {
    // A transform has no callbacks; keeping it out of the passes halves their length.
    if (typeid(c) == typeid(Transform)) {
        c.awoken_ = true;
        c.started_ = true;
        c.RefreshCalls();
        return;
    }
    components_.push_back(&c);
    // A type seen not to override a frame callback stays out of that pass.
    static_assert(Component::kSkipUpdate == 1 << kUpdatePass && Component::kSkipFixedUpdate == 1 << kFixedPass &&
                  Component::kSkipLateUpdate == 1 << kLatePass && Component::kSkipOnGUI == 1 << kGUIPass);
    const unsigned char known = KnownSkips(c);
    if (known != 0) {
        c.skip_ |= known;
        c.RefreshCalls();
    }
    for (int pass = 0; pass < kPasses; ++pass)
        if ((known & (1 << pass)) == 0) (pass == runningPass_ ? joiners_ : passes_[pass]).push_back(&c);
    index_.Add(c);
    unstarted_.push_back(&c);
    if (buildDepth_ > 0)
        pendingAwake_.push_back(&c);
    else
        AwakeComponent(c);
}

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Awake may instantiate more objects; those join the list and are woken too.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) AwakeComponent(*pendingAwake_[i]);
    pendingAwake_.clear();
}

void World::AwakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_ || !c.gameObject_->activeInHierarchy()) return;
    c.awoken_ = true;
    StartStatesChanged();
    c.Awake();
    if (!c.destroyed_ && c.enabled_ && c.gameObject_->activeInHierarchy()) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void World::OnActiveChanged(GameObject& go) {
    StartStatesChanged();
    index_.RefreshObject(go);
    for (auto& c : go.components_) {
        c->hierarchyActive_ = go.activeInHierarchy_;
        c->RefreshCalls();
        index_.Refresh(*c);
    }
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        if (go.activeInHierarchy()) {
            if (!c.awoken_) {
                if (buildDepth_ == 0) AwakeComponent(c);
            } else if (c.enabled_) {
                EnableComponent(c);
            }
        } else {
            DisableComponent(c);
        }
    }
}

void World::OnTagChanged(GameObject& go, const std::string& oldTag) {
    index_.Retag(go, oldTag);
}

void World::OnRenamed(GameObject& go, const std::string& oldName) {
    index_.Rename(go, oldName);
    OnHierarchyChanged();
}

void World::OnEnabledChanged(Component& c) {
    StartStatesChanged();
    index_.Refresh(c);
    if (c.destroyed_ || !c.awoken_) return;
    if (c.enabled_ && c.gameObject_->activeInHierarchy())
        EnableComponent(c);
    else
        DisableComponent(c);
}

void World::Destroy(Object* object, float delay) {
    if (object == nullptr || object->destroyRequested_) return;
    if (delay > 0.0f) {
        delayed_.push_back({Ref<Object>(object), Time::timeAsDouble() + delay});
        return;
    }
    object->destroyRequested_ = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        index_.RefreshObject(*go);
        // Children go with their parent; mark them so searches skip them at once.
        for (Transform* child : go->transform().children()) Destroy(&child->gameObject());
    }
    marked_.push_back(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    GameObject* rootObject = &object->transform().root()->gameObject();
    rootObject->dontDestroyOnLoad_ = true;
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    DisableComponent(c);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    c.RefreshCalls();
    index_.Refresh(c);
    StopRoutines(c);
    ForEachSystem([&](WorldSystem& s) { s.OnComponentDestroyed(c); });
    compactNeeded_ = true;
    GameObject& go = c.gameObject();
    if (!go.trimListed_) {
        go.trimListed_ = true;
        trim_.push_back(&go);
    }
    // Transforms are in none of the lists; a destroyed transform is a dead object.
    if (&c == go.transform_)
        ++deadObjects_;
    else
        ++deadComponents_;
}

void World::DestroyNow(GameObject& go, bool parentGoing) {
    if (go.components_.empty() || go.components_.front()->destroyed_) return;
    go.destroyRequested_ = true;
    index_.RefreshObject(go);
    Transform& self = go.transform();
    const std::vector<Transform*> kids = self.children();
    for (size_t i = go.components_.size(); i-- > 0;) {
        if (go.components_[i].get() != &self) DestroyComponentNow(*go.components_[i]);
    }
    for (Transform* child : kids) DestroyNow(child->gameObject(), true);
    // The children destroyed above let go of this transform without leaving its
    // list one by one; any other child (one put here meanwhile) is set free.
    std::erase_if(self.children_, [&self](const Transform* child) { return child->parent_ != &self; });
    while (!self.children_.empty()) self.children_.back()->SetParent(nullptr, true);
    if (parentGoing)
        self.LeaveDyingParent();
    else
        self.SetParent(nullptr, true);
    DestroyComponentNow(self);
}

void World::DestroyMarked() {
    const double now = Time::timeAsDouble();
    for (size_t i = 0; i < delayed_.size();) {
        if (!delayed_[i].target) {
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else if (delayed_[i].at <= now + 1e-9) {
            Object* o = delayed_[i].target.get();
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            Destroy(o, 0.0f);
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is marked.
    while (!marked_.empty()) {
        std::vector<Object*> batch;
        batch.swap(marked_);
        std::vector<Ref<Object>> alive;
        alive.reserve(batch.size());
        for (Object* o : batch) alive.emplace_back(o);
        for (auto& ref : alive) {
            Object* o = ref.get();
            if (o == nullptr) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                if (dynamic_cast<Transform*>(c) == nullptr) DestroyComponentNow(*c);
        }
    }
    Compact();
}

namespace {
// Removes the dead entries of a list in creation order, knowing how many
// there are: what dies is mostly what was made last, so the walk starts
// where the last of them lies, counted from the end.
template <class T, class Dead>
void CloseUpTail(std::vector<T>& list, size_t deadCount, Dead dead) {
    size_t from = list.size();
    for (size_t found = 0; from > 0 && found < deadCount;)
        if (dead(list[--from])) ++found;
    list.erase(std::remove_if(list.begin() + static_cast<long>(from), list.end(), dead), list.end());
}
}  // namespace

void World::Compact() {
    if (!compactNeeded_) return;
    compactNeeded_ = false;
    index_.CloseUpAll();  // nothing the index holds may outlive this
    const auto gone = [](const Component* c) { return c->destroyed_; };
    CloseUpTail(components_, deadComponents_, gone);
    for (auto& pass : passes_) std::erase_if(pass, gone);
    std::erase_if(unstarted_, gone);
    std::erase_if(pendingAwake_, gone);
    unstartedKnown_ = 0;
    const auto objectDead = [](const GameObject& go) {
        return !go.components_.empty() && go.components_.front()->destroyed_;
    };
    for (GameObject* go : trim_) {
        go->trimListed_ = false;
        if (!objectDead(*go))
            std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    trim_.clear();
    std::vector<std::unique_ptr<GameObject>> dead;
    CloseUpTail(objects_, deadObjects_, [&](std::unique_ptr<GameObject>& go) {
        if (go == nullptr) return true;
        if (!objectDead(*go)) return false;
        dead.push_back(std::move(go));
        return true;
    });
    deadObjects_ = 0;
    deadComponents_ = 0;
    dead.clear();  // deleting clears every handle to these objects
}

// ---------------------------------------------------------------- frame

void World::Step(float unscaledDt) {
    TimeState& t = Time::s();
    t.unscaledDeltaTime = unscaledDt;
    t.realtime += unscaledDt;
    t.unscaledTime += unscaledDt;
    const float clamped = std::min(unscaledDt, t.maximumDeltaTime);
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;

    Input::BeginFrame();
    RunFixedSteps(t.deltaTime);
    RunStarts();
    ForEachSystem([](WorldSystem& s) { s.BeforeUpdate(); });
    DispatchUpdate();
    ForEachSystem([&](WorldSystem& s) { s.AfterUpdate(t.deltaTime); });
    ResumeRoutines(false);
    RunPass(kLatePass, Component::kSkipLateUpdate, [](Component& c) { c.LateUpdate(); });
    ForEachSystem([&](WorldSystem& s) { s.Render(); });
    ForEachSystem([&](WorldSystem& s) { s.BeginGUI(); });
    RunPass(kGUIPass, Component::kSkipOnGUI, [](Component& c) { c.OnGUI(); });
    ForEachSystem([&](WorldSystem& s) { s.EndGUI(); });
    ResumeRoutines(true);
    DestroyMarked();
    ForEachSystem([&](WorldSystem& s) { s.EndFrame(); });
    Input::EndFrame();
    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
    ++t.frameCount;
}

void World::DispatchUpdate() {
    RunPass(kUpdatePass, Component::kSkipUpdate, [](Component& c) { c.Update(); });
}

void World::LearnSkip(const Component& c, unsigned char bit) {
    if (c.typeSlot_ == Component::kNoTypeSlot) return;
    if (c.typeSlot_ >= knownSkips_.size()) knownSkips_.resize(c.typeSlot_ + 1, 0);
    knownSkips_[c.typeSlot_] |= bit;
}

template <class Call>
void World::RunPass(Pass pass, unsigned char bit, Call call) {
    std::vector<Component*>& list = passes_[pass];
    const unsigned long skips = Component::skipsEver();
    {
        // Whatever a callback does (even throw), the ones made meanwhile join the list after the walk.
        struct Running {
            World& w;
            std::vector<Component*>& list;
            Running(World& world, Pass p, std::vector<Component*>& l) : w(world), list(l) { w.runningPass_ = p; }
            ~Running() {
                w.runningPass_ = -1;
                list.insert(list.end(), w.joiners_.begin(), w.joiners_.end());
                w.joiners_.clear();
            }
        } running(*this, pass, list);
        // By index: a callback that loads a scene closes the list up under the walk.
        for (size_t i = 0; i < list.size(); ++i)
            if (Component* c = list[i]; c->Dispatchable(bit)) call(*c);
    }
    if (Component::skipsEver() == skips) return;
    // A callback that was not overridden is not overridden for any component
    // of that type: those on hidden objects, never called, leave the pass too.
    for (const Component* c : list)
        if ((c->skip_ & bit) != 0) LearnSkip(*c, bit);
    std::erase_if(list, [this, bit](Component* c) {
        if ((c->skip_ & bit) != 0) return true;
        if ((KnownSkips(*c) & bit) == 0) return false;
        c->skip_ |= bit;
        c->RefreshCalls();
        return true;
    });
}

void World::RunFixedSteps(float scaledDt) {
    TimeState& t = Time::s();
    fixedAccumulator_ += scaledDt;
    while (fixedAccumulator_ >= t.fixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunPass(kFixedPass, Component::kSkipFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([&](WorldSystem& s) { s.FixedStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
    }
}

void World::RunStarts() {
    // Start may create components; they join the next frame's pass. Those
    // already found unable to start, with nothing changed since, are not
    // looked at again (hidden objects' components wait there for long).
    const size_t known = std::min(unstartedKnown_, unstarted_.size());
    std::vector<Component*> pass(unstarted_.begin() + static_cast<long>(known), unstarted_.end());
    unstarted_.resize(known);
    const std::uint64_t epoch = startEpoch_;
    size_t stillKnown = known;
    for (Component* c : pass) {
        if (c->destroyed_) continue;
        // An object already on its way out never starts.
        const bool waits = c->destroyRequested() || c->gameObject_->destroyRequested() ||
                           !(c->awoken_ && c->enabled_ && c->gameObject_->activeInHierarchy_);
        if (waits) {
            if (unstarted_.size() == stillKnown) ++stillKnown;  // no newcomer before it
            unstarted_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->RefreshCalls();
        c->Start();
    }
    unstartedKnown_ = startEpoch_ == epoch ? stillKnown : 0;
}

// ---------------------------------------------------------------- routines

Coroutine World::StartRoutine(Component& owner, RoutineTask task) {
    RoutineTask::Handle h = task.release();
    if (!h) return {};
    const int id = nextRoutineId_++;
    owner.ownsRoutines_ = true;
    routines_.push_back({id, Ref<Component>(&owner), h, &owner, false});
    h.resume();
    // The vector may have grown during the first run; find the entry again.
    for (auto& r : routines_)
        if (r.id == id && h.done()) {
            ReportRoutineError(h);
            r.dead = true;
        }
    return {id};
}

void World::StopRoutine(Coroutine id) {
    for (auto& r : routines_)
        if (r.id == id.id) r.dead = true;
}

void World::StopRoutines(const Component& owner) {
    if (!owner.ownsRoutines_) return;  // never started one
    for (auto& r : routines_)
        if (r.ownerRaw == &owner) r.dead = true;
}

namespace {
bool Ready(const RoutineTask::promise_type& p, bool endOfFrame) {
    switch (p.wait) {
        case WaitKind::None:
            return !endOfFrame;
        case WaitKind::Seconds:
            return !endOfFrame && Time::timeAsDouble() + 1e-6 >= p.resumeAt;
        case WaitKind::SecondsRealtime:
            return !endOfFrame && Time::s().realtime + 1e-6 >= p.resumeAt;
        case WaitKind::NextFrame:
            return !endOfFrame && Time::frameCount() >= p.resumeFrame;
        case WaitKind::EndOfFrame:
            return endOfFrame && Time::frameCount() >= p.resumeFrame;
        case WaitKind::Until:
            return !endOfFrame && p.until && p.until();
        case WaitKind::Child:
            return false;
    }
    return false;
}

// Advances the innermost waiting routine of a chain; true when h has finished.
bool Advance(RoutineTask::Handle h, bool endOfFrame) {
    auto& p = h.promise();
    if (p.wait == WaitKind::Child && p.child) {
        if (!Advance(p.child, endOfFrame)) return false;
        ReportRoutineError(p.child);
        p.child.destroy();
        p.child = {};
        p.wait = WaitKind::None;
        h.resume();
        return h.done();
    }
    if (!Ready(p, endOfFrame)) return false;
    p.wait = WaitKind::None;
    p.until = nullptr;
    h.resume();
    return h.done();
}

// The time a routine sleeps until, when what it waits for (at the end of its
// chain of routines) is a number of game seconds; -1 otherwise.
double SleepsUntil(RoutineTask::Handle h) {
    while (h && h.promise().wait == WaitKind::Child) h = h.promise().child;
    return h && h.promise().wait == WaitKind::Seconds ? h.promise().resumeAt : -1.0;
}
}  // namespace

void World::ResumeRoutines(bool endOfFrame) {
    const double now = Time::timeAsDouble();
    bool anyDead = false;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].dead) {
            anyDead = true;
            continue;
        }
        if (!routines_[i].owner) {
            routines_[i].dead = true;
            anyDead = true;
            continue;
        }
        // Asleep on game seconds: nothing to do at the end of a frame, nor before its time.
        const double sleeps = routines_[i].sleepsUntil;
        if (sleeps >= 0.0 && (endOfFrame || now + 1e-6 < sleeps)) continue;
        RoutineTask::Handle h = routines_[i].handle;
        const int id = routines_[i].id;
        if (Advance(h, endOfFrame)) {
            ReportRoutineError(h);
            for (auto& r : routines_)
                if (r.id == id) r.dead = true;
            anyDead = true;
        } else {
            // The list may have grown while it ran; its entry is still at i.
            routines_[i].sleepsUntil = SleepsUntil(h);
        }
    }
    if (!anyDead) return;
    // Free finished and stopped routines outside of any resume.
    for (auto& r : routines_)
        if (r.dead && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const Routine& r) { return r.dead; });
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, std::function<void()> builder) {
    SceneRegistry()[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return SceneRegistry().find(name) != SceneRegistry().end();
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : SceneRegistry()) names.push_back(name);
    return names;
}

void World::RequestLoad(std::string name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    pendingScene_ = std::move(name);
}

void World::ClearScene(bool keepSurvivors) {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (go->transform().parent() == nullptr && !(keepSurvivors && go->dontDestroyOnLoad_))
            roots.push_back(go.get());
    index_.BeginLeaving();
    for (GameObject* go : roots) {
        go->destroyRequested_ = true;
        DestroyNow(*go);
    }
    index_.EndLeaving();
    marked_.clear();
    delayed_.clear();
    Compact();
}

void World::LoadSceneNow(const std::string& name) {
    auto it = SceneRegistry().find(name);
    if (it == SceneRegistry().end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    ForEachSystem([&](WorldSystem& s) { s.BeforeSceneUnload(); });
    ClearScene(true);
    // Routines of survivors keep running; routines of the old scene were stopped with their owners.
    ResumeRoutinesCleanup();
    Time::s().levelLoadTime = Time::s().time;
    sceneName_ = name;
    const std::function<void()> builder = it->second;
    BeginBuild();
    builder();
    EndBuild();
    ForEachSystem([&](WorldSystem& s) { s.AfterSceneLoad(); });
}

void World::ResumeRoutinesCleanup() {
    for (auto& r : routines_)
        if (r.dead && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const Routine& r) { return r.dead; });
}

// ---------------------------------------------------------------- free functions

void Destroy(Object* object, float delay) {
    World::Get().Destroy(object, delay);
}
void DontDestroyOnLoad(GameObject* object) {
    World::Get().DontDestroyOnLoad(object);
}
void SceneManager::LoadScene(const std::string& name) {
    World::Get().RequestLoad(name);
}

}  // namespace fc
