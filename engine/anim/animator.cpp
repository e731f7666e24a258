/*
 * Runs a state machine over a controller that several animators may share. The controller holds
 * the definitions; each Animator keeps its own parameter values, current state and time. Bind ties
 * the two together lazily and drops everything derived from the old controller when it is
 * replaced. Each frame Advance moves the time, sends the events passed, then takes the first
 * transition whose conditions hold. Names are resolved once into indices and value pointers, and
 * that cache is rebuilt when the controller's counts change.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"

namespace fc {
namespace {

// The familiar engine repeats these every call; once per name keeps the log readable.
std::set<std::string, std::less<>>& Warned() {
    // A function-local static is built on first call, so it is ready however early during static
    // initialisation it is used. The reset hook below empties it, after which each warning can
    // appear once more.
    static std::set<std::string, std::less<>> warned;
    return warned;
}
const bool registered = Statics::OnReset([] { Warned().clear(); });

void WarnOnce(const std::string& key, const std::string& text) {
    // The insert succeeds only for a new key. Callers prefix keys with "p:" or "s:", so a
    // parameter and a state of the same name each get their warning.
    if (Warned().insert(key).second) Debug::LogWarning(text);
}

}  // namespace

// ---------------------------------------------------------------- AnimatorController

void AnimatorController::AddParameter(std::string parameter, AnimatorControllerParameterType type, float defaultValue) {
    // The default is stored in all three forms, so 0.5 becomes 0.5, 0 and true. A repeated name
    // replaces the definition in place; an animator that has already copied the value keeps its
    // copy.
    AnimatorControllerParameter p;
    p.name = std::move(parameter);
    p.type = type;
    p.defaultFloat = defaultValue;
    p.defaultInt = static_cast<int>(defaultValue);
    p.defaultBool = defaultValue != 0.0f;
    for (auto& existing : parameters)
        if (existing.name == p.name) {
            existing = p;
            return;
        }
    parameters.push_back(std::move(p));
}

// Adding a name again updates length and loop but keeps the state's speed and events. The
// reference points into a vector, so finish with it before adding another state.
AnimatorState& AnimatorController::AddState(std::string state, float lengthSeconds, bool loop) {
    const int existing = FindState(state);
    if (existing >= 0) {
        AnimatorState& s = states[static_cast<size_t>(existing)];
        s.length = lengthSeconds;
        s.loop = loop;
        return s;
    }
    states.push_back({std::move(state), lengthSeconds, loop, 1.0f, {}});
    return states.back();
}

// State names are not checked here; a transition naming an absent state is passed over in Advance.
// Use the returned reference before adding another transition, which may move the vector's
// contents.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to, AnimatorCondition condition) {
    AnimatorTransition& t = AddTransition(std::move(from), std::move(to));
    t.conditions.push_back(std::move(condition));
    return t;
}

bool AnimatorController::AddEvent(std::string_view state, float normalizedTime, std::string functionName) {
    const int i = FindState(state);
    if (i < 0) return false;
    states[static_cast<size_t>(i)].events.push_back({normalizedTime, std::move(functionName)});
    return true;
}

int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(std::string_view parameter) const {
    for (const auto& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

// A default name that matches no state falls back to the first one, so -1 means there are no
// states.
int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    const int named = defaultState.empty() ? -1 : FindState(defaultState);
    return named >= 0 ? named : 0;
}

// ---------------------------------------------------------------- Animator

AnimatorController& Animator::controller() {
    if (!runtimeAnimatorController) runtimeAnimatorController = std::make_shared<AnimatorController>();
    return *runtimeAnimatorController;
}

// Const, with mutable members, because plain reads such as GetFloat may be the first use. The
// cached name, cached value and resolved conditions all point into values_, so they must be
// dropped whenever it is cleared. The second check also picks a start state when states are added
// after an empty controller was bound.
void Animator::Bind() const {
    if (bound_ != runtimeAnimatorController) {
        // A new controller starts over from its defaults.
        bound_ = runtimeAnimatorController;
        values_.clear();
        lastValue_ = nullptr;
        lastName_ = nullptr;
        resolvedShape_.clear();
        current_ = -1;
        normalizedTime_ = 0.0f;
    }
    if (current_ < 0 && bound_) {
        current_ = bound_->defaultStateIndex();
        normalizedTime_ = 0.0f;
    }
}

Animator::Value* Animator::Lookup(std::string_view parameter, const AnimatorControllerParameterType* wanted) const {
    Bind();
    // Callers mostly set one parameter over and over: the last one found is kept at hand.
    Value* value = lastValue_ != nullptr && parameter == *lastName_ ? lastValue_ : nullptr;
    if (value == nullptr) {
        auto it = values_.find(parameter);
        if (it == values_.end()) {
            // Values are taken from the controller on first use, so parameters added later still work.
            const AnimatorControllerParameter* def = bound_ ? bound_->FindParameter(parameter) : nullptr;
            if (def == nullptr) return nullptr;
            Value v{def->type, def->defaultFloat, def->defaultInt, def->defaultBool};
            it = values_.emplace(std::string(parameter), v).first;
        }
        value = &it->second;
        lastName_ = &it->first;  // a map's keys stay where they are
        lastValue_ = value;
    }
    // Checked after the lookup, so a value of the wrong type looks absent to the caller. A null
    // wanted accepts any type, as Resolve and Take need.
    if (wanted != nullptr && value->type != *wanted) return nullptr;
    return value;
}

// The warning set is shared by all animators, so a bad name is logged once overall, and a wrong
// type gives the same text as a missing parameter.
Animator::Value* Animator::Expect(std::string_view parameter, AnimatorControllerParameterType wanted) const {
    Value* v = Lookup(parameter, &wanted);
    if (v == nullptr) {
        const std::string name(parameter);
        WarnOnce("p:" + name, "Parameter '" + name + "' does not exist.");
    }
    return v;
}

void Animator::SetFloat(std::string_view parameter, float value) {
    if (Value* v = Expect(parameter, AnimatorControllerParameterType::Float)) v->f = value;
}
float Animator::GetFloat(std::string_view parameter) const {
    const Value* v = Expect(parameter, AnimatorControllerParameterType::Float);
    return v != nullptr ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view parameter, int value) {
    if (Value* v = Expect(parameter, AnimatorControllerParameterType::Int)) v->i = value;
}
int Animator::GetInteger(std::string_view parameter) const {
    const Value* v = Expect(parameter, AnimatorControllerParameterType::Int);
    return v != nullptr ? v->i : 0;
}
void Animator::SetBool(std::string_view parameter, bool value) {
    if (Value* v = Expect(parameter, AnimatorControllerParameterType::Bool)) v->b = value;
}
bool Animator::GetBool(std::string_view parameter) const {
    const Value* v = Expect(parameter, AnimatorControllerParameterType::Bool);
    return v != nullptr && v->b;
}
void Animator::SetTrigger(std::string_view parameter) {
    if (Value* v = Expect(parameter, AnimatorControllerParameterType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view parameter) {
    if (Value* v = Expect(parameter, AnimatorControllerParameterType::Trigger)) v->b = false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Bind();
    const int target = (layer <= 0 && bound_) ? bound_->FindState(state) : -1;
    if (target < 0) {
        const std::string name(state);
        WarnOnce("s:" + name, "Animator.GotoState: State could not be found: " + name);
        return;
    }
    // Negative infinity stands for no time given. A state already playing then keeps its time,
    // while an explicit 0 restarts it.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (target == current_) return;
        normalizedTime = 0.0f;
    }
    current_ = target;
    normalizedTime_ = normalizedTime;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return layer == 0 && runtimeAnimatorController && runtimeAnimatorController->FindState(state) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    Bind();
    AnimatorStateInfo info;
    // With no state the info keeps its empty name, so IsName is false for every name.
    if (!bound_ || current_ < 0) return info;
    const AnimatorState& s = bound_->states[static_cast<size_t>(current_)];
    info.name = s.name;
    info.normalizedTime = normalizedTime_;
    info.length = s.length;
    info.loop = s.loop;
    info.speed = s.speed * speed;
    return info;
}

// Without a loop, or with an exit time of 1 or more, total cycles played are compared. On a loop
// either the position within the cycle is past the exit point, or the point was crossed this
// frame: with exit time 0.9, going from 0.8 to 1.1 leaves a position of 0.1, but the floors go
// from -1 to 0, so it counts.
bool Animator::ExitTimeReached(const AnimatorTransition& t, float before) const {
    const AnimatorState& s = bound_->states[static_cast<size_t>(current_)];
    const float now = normalizedTime_;
    if (!s.loop || t.exitTime >= 1.0f) return now >= t.exitTime;
    // On a loop the exit point comes round once per cycle; do not miss it in a long frame.
    return now - std::floor(now) >= t.exitTime || std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
}

void Animator::Resolve() const {
    const AnimatorController& c = *bound_;
    size_t conditions = 0;
    for (const AnimatorTransition& t : c.transitions) conditions += t.conditions.size();
    // Only counts are compared, so an edit that leaves them alone, such as renaming a state, keeps
    // the old links. An emptied resolvedShape_ never matches, which is how Bind forces a rebuild.
    const size_t shape[] = {c.states.size(), c.transitions.size(), conditions, c.parameters.size()};
    if (std::equal(std::begin(shape), std::end(shape), resolvedShape_.begin(), resolvedShape_.end())) return;
    resolvedShape_.assign(std::begin(shape), std::end(shape));
    resolved_.clear();
    resolvedValues_.clear();
    for (const AnimatorTransition& t : c.transitions) {
        const int from = t.from.empty() ? -1 : c.FindState(t.from);
        // A missing source gets -2, as -1 would make it fire from any state. The values of all
        // transitions lie end to end, so condition counts of 2, 0 and 1 give starts of 0, 2 and 2.
        resolved_.push_back({from < 0 && !t.from.empty() ? -2 : from, c.FindState(t.to), resolvedValues_.size()});
        for (const AnimatorCondition& condition : t.conditions)
            resolvedValues_.push_back(Lookup(condition.parameter, nullptr));
    }
}

bool Animator::Holds(const AnimatorTransition& t, const Value* const* values, float before) const {
    // A transition with neither exit time nor conditions never fires.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    if (t.hasExitTime && !ExitTimeReached(t, before)) return false;
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        const Value* v = values[k];
        if (v == nullptr) return false;
        const float number = v->type == AnimatorControllerParameterType::Int ? static_cast<float>(v->i) : v->f;
        const bool isNumber =
            v->type == AnimatorControllerParameterType::Int || v->type == AnimatorControllerParameterType::Float;
        // Stays false when the mode does not suit the type, such as Greater on a bool, so the
        // transition is refused.
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = !isNumber && v->b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !isNumber && !v->b;
                break;
            case AnimatorConditionMode::Greater:
                ok = isNumber && number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isNumber && number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // For an int the threshold is cut to a whole number, so 2.9 matches 2; floats are
                // compared approximately.
                ok = isNumber &&
                     (v->type == AnimatorControllerParameterType::Int ? v->i == static_cast<int>(c.threshold)
                                                                      : Mathf::Approximately(v->f, c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = isNumber &&
                     (v->type == AnimatorControllerParameterType::Int ? v->i != static_cast<int>(c.threshold)
                                                                      : !Mathf::Approximately(v->f, c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Triggers are cleared only here, once every condition has held, so one whose partner condition
// fails stays pending. The new state starts at 0 and the rest of the frame's time is not carried
// over.
void Animator::Take(const AnimatorTransition& t, int target) {
    for (const AnimatorCondition& c : t.conditions)
        if (Value* v = Lookup(c.parameter, nullptr);
            v != nullptr && v->type == AnimatorControllerParameterType::Trigger)
            v->b = false;
    current_ = target;
    normalizedTime_ = 0.0f;
}

void Animator::FireEvents(float before, float after) {
    // Copy: a handler may change the controller.
    const AnimatorState s = bound_->states[static_cast<size_t>(current_)];
    const int state = current_;
    for (const AnimationEvent& e : s.events) {
        const int firstCycle = s.loop ? static_cast<int>(std::floor(before)) : 0;
        const int lastCycle = s.loop ? static_cast<int>(std::floor(after)) : 0;
        for (int k = firstCycle; k <= lastCycle; ++k) {
            // The span includes its start but not its end, so an event exactly on a frame boundary
            // fires once, in the later frame. On a loop going from 1.9 to 2.2, an event at 0.1 is
            // tried at 1.1 and 2.1, and fires at 2.1.
            const float at = static_cast<float>(k) + e.time;
            if (at >= before && at < after) {
                gameObject().SendMessage(e.functionName);
                if (current_ != state) return;  // the handler moved the state on
            }
        }
    }
}

void Animator::Advance(float dt) {
    Bind();
    if (!bound_ || current_ < 0) return;
    const AnimatorState& s = bound_->states[static_cast<size_t>(current_)];
    const float before = normalizedTime_;
    const float step = dt * speed * s.speed;
    // Time is counted in cycles: 0.1 seconds at speed 1 in a state 2 seconds long adds 0.05. The
    // floor on the length avoids dividing by zero.
    normalizedTime_ += step / std::max(s.length, 1e-4f);
    const int state = current_;
    if (step > 0.0f && !s.events.empty()) FireEvents(before, normalizedTime_);
    // A handler has already changed the state, so transitions wait for the next call.
    if (current_ != state) return;

    // Transitions from any state come first, then those of this state, in the order added.
    Resolve();
    const std::vector<AnimatorTransition>& transitions = bound_->transitions;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            const Resolved& r = resolved_[i];
            const bool fromAny = r.from == -1;
            // Pass 0 keeps only the any-state transitions and pass 1 only the others. A missing
            // source, -2, never equals current_, so it drops out on the next line.
            if ((pass == 0) != fromAny) continue;
            if (!fromAny && r.from != current_) continue;
            const int target = r.to;
            if (target < 0) continue;
            if (fromAny && target == current_ && !t.canTransitionToSelf) continue;
            if (!Holds(t, resolvedValues_.data() + r.values, before)) continue;
            Take(t, target);
            return;
        }
    }
}

void Animator::Update() {
    Advance(Time::deltaTime());
}

}  // namespace fc
