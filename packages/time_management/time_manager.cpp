#include "packages/time_management/time_manager.h"

#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"

namespace fc::Packages::TimeManagement {

int ObjectHashCode(const void* mostDerived) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mostDerived));
    return static_cast<int>(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
}

namespace {

template <class L>
void Register(std::unordered_map<int, std::vector<L*>>& buckets, std::vector<int>& hashes, L& listener) {
    const int key = listener.GetHashCode();
    auto it = buckets.find(key);
    if (it == buckets.end()) {
        buckets.emplace(key, std::vector<L*>{&listener});
        hashes.push_back(key);
        return;
    }
    for (const L* held : it->second)
        if (held->Equals(listener)) return;
    it->second.push_back(&listener);
}

template <class L>
void Unregister(std::unordered_map<int, std::vector<L*>>& buckets, L& listener) {
    // The key and its bucket stay, so a returning listener keeps its place.
    auto it = buckets.find(listener.GetHashCode());
    if (it == buckets.end()) return;
    auto& bucket = it->second;
    for (auto held = bucket.begin(); held != bucket.end(); ++held)
        if ((*held)->Equals(listener)) {
            bucket.erase(held);
            return;
        }
}

// Lengths are read again before every step: listeners may add and remove
// listeners while the pass runs. A listener that throws is logged and
// dropped, and the rest of the pass waits for the next one.
template <class L, class Call>
void Dispatch(std::unordered_map<int, std::vector<L*>>& buckets, const std::vector<int>& hashes, Call call) {
    for (size_t k = 0; k < hashes.size(); ++k) {
        // Buckets are never erased and map nodes do not move, so this stays valid.
        std::vector<L*>& bucket = buckets[hashes[k]];
        for (size_t i = 0; i < bucket.size(); ++i) {
            L* listener = bucket[i];
            bool failed = true;
            try {
                call(*listener);
                failed = false;
            } catch (const std::exception& e) {
                Debug::LogError(e.what());
            } catch (...) {
                Debug::LogError("unknown exception");
            }
            if (!failed) continue;
            // Drop the listener that failed, even if it shifted its bucket before throwing.
            if (i < bucket.size() && bucket[i] == listener) {
                bucket.erase(bucket.begin() + static_cast<long>(i));
            } else {
                std::erase(bucket, listener);
            }
            return;
        }
    }
}

// An escaping exception would end the whole frame; the rest of the list
// waits for the next frame, as with any failing per-frame code.
void InvokeCallbacks(const DelegateList<>& list) {
    try {
        list.Invoke();
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    } catch (...) {
        Debug::LogError("unknown exception");
    }
}

}  // namespace

const bool TimeManager::staticsReset = Statics::OnReset(&TimeManager::ResetStatics);

void TimeManager::ResetStatics() {
    _instance = nullptr;
    UpdateCallback.Clear();
    LateUpdateCallback.Clear();
    manualPhysicsStep = nullptr;
}

TimeManager& TimeManager::Instance() {
    if (TimeManager* live = _instance.get()) return *live;
    TimeManager* manager = World::Get().FindObjectOfType<TimeManager>();
    if (manager == nullptr) manager = GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    // Inside a scene build Awake comes later; record it now so it is the one that stays.
    _instance = manager;
    fc::DontDestroyOnLoad(&manager->gameObject());
    return *manager;
}

TimeManager* TimeManager::Live() {
    return _instance.get();
}

bool TimeManager::IsLive() const {
    return _instance.get() == this;
}

void TimeManager::AddUpdateCallback(Action action, bool allowDoubling) {
    if (!allowDoubling && UpdateCallback.Contains(action)) return;
    UpdateCallback.Add(std::move(action));
}

void TimeManager::RemoveUpdateCallback(const Action& action) {
    UpdateCallback.Remove(action);
}

void TimeManager::AddUpdatable(IUpdatable& listener) {
    TimeManager& m = Instance();
    Register(m.updatables, m.updatablesHashes, listener);
}

void TimeManager::RemoveUpdatable(IUpdatable& listener) {
    if (TimeManager* m = Live()) Unregister(m->updatables, listener);
}

void TimeManager::AddFixedUpdatable(IFixedUpdatable& listener) {
    TimeManager& m = Instance();
    Register(m.fixedUpdatables, m.fixedUpdatablesHashes, listener);
}

void TimeManager::RemoveFixedUpdatable(IFixedUpdatable& listener) {
    if (TimeManager* m = Live()) Unregister(m->fixedUpdatables, listener);
}

void TimeManager::AddLateUpdatable(ILateUpdatable& listener) {
    TimeManager& m = Instance();
    Register(m.lateUpdatables, m.lateUpdatablesHashes, listener);
}

void TimeManager::RemoveLateUpdatable(ILateUpdatable& listener) {
    if (TimeManager* m = Live()) Unregister(m->lateUpdatables, listener);
}

float TimeManager::Time() {
    return fc::Time::time() * TimeScale();
}

float TimeManager::TimeScale() {
    return Instance().timeScale;
}

void TimeManager::SetTimeScale(float value) {
    Instance().timeScale = value;
}

float TimeManager::DeltaTime() {
    const TimeManager& m = Instance();
    return m.deltaTime * m.timeScale;
}

void TimeManager::SetManualPhysicsStep(std::function<void(float)> step) {
    manualPhysicsStep = std::move(step);
}

void TimeManager::Awake() {
    if (_instance.get() != nullptr && !IsLive()) {
        Destroy(&gameObject());
        return;
    }
    _instance = this;
    fc::DontDestroyOnLoad(&gameObject());
}

void TimeManager::Start() {
    if (!IsLive()) return;
    SyncPhysicsStepping();
    if (updatePhysics) ManualPhysicsStep();
}

// A duplicate waiting for its destruction must not run the shared callback lists.
void TimeManager::Update() {
    if (!IsLive()) return;
    SyncPhysicsStepping();
    deltaTime = fc::Time::deltaTime();
    Dispatch(updatables, updatablesHashes, [](IUpdatable& l) { l.OnUpdate(); });
    if (!UpdateCallback.empty()) InvokeCallbacks(UpdateCallback);
}

void TimeManager::FixedUpdate() {
    if (!IsLive()) return;
    deltaTime = fc::Time::fixedDeltaTime();
    Dispatch(fixedUpdatables, fixedUpdatablesHashes, [](IFixedUpdatable& l) { l.OnFixedUpdate(); });
}

void TimeManager::LateUpdate() {
    if (!IsLive()) return;
    if (updatePhysics) ManualPhysicsStep();
    deltaTime = fc::Time::deltaTime();
    Dispatch(lateUpdatables, lateUpdatablesHashes, [](ILateUpdatable& l) { l.OnLateUpdate(); });
    if (!LateUpdateCallback.empty()) InvokeCallbacks(LateUpdateCallback);
}

void TimeManager::OnDestroy() {
    // The handle reads null only once the object is freed; forget it now.
    if (IsLive()) _instance = nullptr;
    if (steppingPhysics_) fc::Physics::setAutoSimulation(true);
    steppingPhysics_ = false;
}

void TimeManager::SyncPhysicsStepping() {
    if (updatePhysics == steppingPhysics_) return;
    steppingPhysics_ = updatePhysics;
    fc::Physics::setAutoSimulation(!updatePhysics);
}

void TimeManager::ManualPhysicsStep() {
    SyncPhysicsStepping();
    deltaTime = fc::Time::unscaledDeltaTime();
    if (manualPhysicsStep)
        manualPhysicsStep(fc::Time::deltaTime());
    else
        fc::Physics::Simulate(fc::Time::deltaTime());
}

}  // namespace fc::Packages::TimeManagement
