#pragma once
// The dispatcher that gives plain objects Update, FixedUpdate and LateUpdate
// calls. One live manager per process: created on first use, kept across
// scene loads; a second one removes itself.
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "packages/time_management/delegate.h"
#include "packages/time_management/updatable.h"

namespace fc::Packages::TimeManagement {

class TimeManager : public Component {
public:
    // Run after the late listeners each frame; duplicates allowed.
    static inline DelegateList<> LateUpdateCallback;

    float timeScale = 0.0f;      // factor of the manager's clock; nothing sets it but the scene or SetTimeScale
    float deltaTime = 0.0f;      // engine frame time (physics step in the physics pass) at the latest pass
    bool updatePhysics = false;  // advance physics from the late pass (engine stepping must be off)

    static TimeManager& Instance();

    // Unless allowDoubling, an action with the same target and method is added once.
    static void AddUpdateCallback(Action action, bool allowDoubling = false);
    // Removes the last matching entry.
    static void RemoveUpdateCallback(const Action& action);

    static void AddUpdatable(IUpdatable& listener);
    static void RemoveUpdatable(IUpdatable& listener);
    static void AddFixedUpdatable(IFixedUpdatable& listener);
    static void RemoveFixedUpdatable(IFixedUpdatable& listener);
    static void AddLateUpdatable(ILateUpdatable& listener);
    static void RemoveLateUpdatable(ILateUpdatable& listener);

    // Engine time since start times the current factor (not an accumulated scaled time).
    static float Time();
    static float TimeScale();
    static void SetTimeScale(float value);
    static float DeltaTime();

    // The manual step advances the physics world by the frame's scaled time.
    // While updatePhysics is on, the engine's own fixed steps leave the world
    // alone, so physics moves only through this manager; off (or the manager
    // gone), the engine steps it again. A test may install its own step;
    // an empty one goes back to stepping the physics world.
    static void SetManualPhysicsStep(std::function<void(float)> step);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Only AddUpdateCallback and RemoveUpdateCallback change it.
    static inline DelegateList<> UpdateCallback;
    static inline Ref<TimeManager> _instance;
    static inline std::function<void(float)> manualPhysicsStep;

    static void ResetStatics();
    static const bool staticsReset;
    // Removal needs no manager: without one nothing is registered.
    static TimeManager* Live();
    bool IsLive() const;
    void ManualPhysicsStep();
    // Hands the stepping to the engine or takes it, as updatePhysics says.
    void SyncPhysicsStepping();
    bool steppingPhysics_ = false;

    // Each registry: buckets by hash code, and the codes in order of first appearance.
    std::unordered_map<int, std::vector<IUpdatable*>> updatables;
    std::vector<int> updatablesHashes;
    std::unordered_map<int, std::vector<IFixedUpdatable*>> fixedUpdatables;
    std::vector<int> fixedUpdatablesHashes;
    std::unordered_map<int, std::vector<ILateUpdatable*>> lateUpdatables;
    std::vector<int> lateUpdatablesHashes;
};

}  // namespace fc::Packages::TimeManagement
