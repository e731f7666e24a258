#pragma once
// A small animation state machine: named states with a length and a loop
// flag, transitions on parameter conditions or exit time, and events sent to
// the object at points of a state. There is no pose: the backend only shows
// state; game code reads parameters and state info back.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// Calls SendMessage(functionName) on the object when the state passes this point.
struct AnimationEvent {
    float time = 0.0f;  // normalized, within one cycle
    std::string functionName;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds per cycle
    bool loop = true;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalized time of the source state
    bool canTransitionToSelf = true;  // for transitions from any state

    AnimatorTransition& When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                             float threshold = 0.0f) {
        conditions.push_back({std::move(parameter), mode, threshold});
        return *this;
    }
    AnimatorTransition& AfterExitTime(float normalizedTime = 1.0f) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
};

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// The state machine itself, shareable between many animators (one per character model).
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state added

    // defaultValue is read as the type wants it (0 or 1 for bools).
    void AddParameter(std::string parameter, AnimatorControllerParameterType type, float defaultValue = 0.0f);
    AnimatorState& AddState(std::string state, float lengthSeconds = 1.0f, bool loop = true);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddTransition(std::string from, std::string to, AnimatorCondition condition);
    // Adds an event to an existing state; false when there is no such state.
    bool AddEvent(std::string_view state, float normalizedTime, std::string functionName);

    int FindState(std::string_view state) const;  // -1 when absent
    const AnimatorControllerParameter* FindParameter(std::string_view parameter) const;
    int defaultStateIndex() const;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // cycles played; keeps rising past 1 on a state that does not loop
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    bool IsName(std::string_view n) const { return !name.empty() && n == name; }
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(AnimatorControllerPtr c) : runtimeAnimatorController(std::move(c)) {}

    AnimatorControllerPtr runtimeAnimatorController;
    float speed = 1.0f;
    bool applyRootMotion = false;

    // The controller, made on first use so content can build a private one in place.
    AnimatorController& controller();
    void AddParameter(std::string parameter, AnimatorControllerParameterType type, float defaultValue = 0.0f) {
        controller().AddParameter(std::move(parameter), type, defaultValue);
    }
    AnimatorState& AddState(std::string state, float lengthSeconds = 1.0f, bool loop = true) {
        return controller().AddState(std::move(state), lengthSeconds, loop);
    }
    AnimatorTransition& AddTransition(std::string from, std::string to) {
        return controller().AddTransition(std::move(from), std::move(to));
    }
    AnimatorTransition& AddTransition(std::string from, std::string to, AnimatorCondition condition) {
        return controller().AddTransition(std::move(from), std::move(to), std::move(condition));
    }

    // Parameters. An unknown name (or one of another type) warns once per
    // name and does nothing; reads of it give zero or false.
    void SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter) const;
    void SetInteger(std::string_view parameter, int value);
    int GetInteger(std::string_view parameter) const;
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    // Stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(std::string_view parameter);
    void ResetTrigger(std::string_view parameter);

    // Jumps to a state. Without a time a state already playing carries on
    // (so calling it every frame does not freeze the state), any other
    // starts from 0. Only layer 0 exists; -1 means it too.
    void Play(std::string_view state, int layer = -1, float normalizedTime = -Mathf::Infinity);
    // No blending: the same as Play.
    void CrossFade(std::string_view state, float /*duration*/, int layer = -1,
                   float normalizedTime = -Mathf::Infinity) {
        Play(state, layer, normalizedTime);
    }
    bool HasState(int layer, std::string_view state) const;
    bool HasState(std::string_view state) const { return HasState(0, state); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int /*layer*/) const { return false; }
    int layerCount() const { return 1; }

    // Advances by dt seconds before speed: events, then at most one transition.
    void Advance(float dt);
    void Update() override;

private:
    struct Value {
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    void Bind() const;
    Value* Lookup(std::string_view parameter, const AnimatorControllerParameterType* wanted) const;
    Value* Expect(std::string_view parameter, AnimatorControllerParameterType wanted) const;
    // A transition with its states and its conditions' values looked up once:
    // the frame step compares numbers, not names.
    struct Resolved {
        int from;       // state index; -1 from any state, -2 from a state there is not
        int to;         // state index; -1 when there is no such state
        size_t values;  // its conditions' values start here in resolvedValues_
    };
    // Looks the transitions up again when the controller changed shape (a
    // state, transition, condition or parameter added) or was replaced.
    void Resolve() const;
    bool ExitTimeReached(const AnimatorTransition& t, float before) const;
    bool Holds(const AnimatorTransition& t, const Value* const* values, float before) const;
    void Take(const AnimatorTransition& t, int target);
    void FireEvents(float before, float after);

    mutable AnimatorControllerPtr bound_;  // held, so a replacement is always noticed
    mutable std::map<std::string, Value, std::less<>> values_;
    mutable const std::string* lastName_ = nullptr;  // the parameter looked up last (a key of values_), and its value
    mutable Value* lastValue_ = nullptr;
    mutable int current_ = -1;
    mutable float normalizedTime_ = 0.0f;
    mutable std::vector<Resolved> resolved_;
    mutable std::vector<Value*> resolvedValues_;
    mutable std::vector<size_t> resolvedShape_;  // the controller's sizes when resolved
};

}  // namespace fc
