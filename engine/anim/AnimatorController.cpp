/*
 * Builds an animation graph from chained calls and resolves its names into indices for the
 * animators that run it. Builder calls append states, transitions, conditions and parameters, and
 * those that affect the resolved form raise a shared revision number through the owner pointer.
 * compiled() compares that number with the one it last built for and rebuilds everything when they
 * differ. Names are therefore checked at that point, so a transition may be added before the
 * states it mentions.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace eng {

const char* toString(AnimParamType type) {
  switch (type) {
    case AnimParamType::Float: return "float";
    case AnimParamType::Int: return "int";
    case AnimParamType::Bool: return "bool";
    case AnimParamType::Trigger: return "trigger";
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "?";
}

// Events, enter and exit operations and speed are not copied into the compiled form, so these
// setters leave the revision alone.
AnimState& AnimState::event(float normalizedTime, std::string operation, OpArg arg) {
  events.push_back({normalizedTime, std::move(operation), std::move(arg)});
  return *this;
}
AnimState& AnimState::onEnter(std::string operation) {
  enterOperation = std::move(operation);
  return *this;
}
AnimState& AnimState::onExit(std::string operation) {
  exitOperation = std::move(operation);
  return *this;
}
AnimState& AnimState::setSpeed(float s) {
  speed = s;
  return *this;
}


AnimTransition& AnimTransition::whenTrigger(std::string parameter) {
  // Declaring must come before the move below empties the name. The separate touch() is needed
  // because declare() returns without one when the parameter already exists, yet the new condition
  // still has to trigger a rebuild.
  if (owner) owner->declare(parameter, AnimParamType::Trigger), owner->touch();
  conditions.push_back({AnimCondition::Kind::TriggerSet, std::move(parameter), 0.0f, true});
  return *this;
}
AnimTransition& AnimTransition::whenBool(std::string parameter, bool value) {
  if (owner) owner->declare(parameter, AnimParamType::Bool), owner->touch();
  conditions.push_back({AnimCondition::Kind::BoolEquals, std::move(parameter), 0.0f, value});
  return *this;
}
AnimTransition& AnimTransition::whenGreater(std::string parameter, float threshold) {
  if (owner) owner->declare(parameter, AnimParamType::Float), owner->touch();
  conditions.push_back({AnimCondition::Kind::Greater, std::move(parameter), threshold, true});
  return *this;
}
AnimTransition& AnimTransition::whenLess(std::string parameter, float threshold) {
  if (owner) owner->declare(parameter, AnimParamType::Float), owner->touch();
  conditions.push_back({AnimCondition::Kind::Less, std::move(parameter), threshold, true});
  return *this;
}
AnimTransition& AnimTransition::whenInt(std::string parameter, int value) {
  if (owner) owner->declare(parameter, AnimParamType::Int), owner->touch();
  // The integer travels in the float threshold, which holds whole numbers exactly up to 16777216
  // in magnitude.
  conditions.push_back({AnimCondition::Kind::IntEquals, std::move(parameter), float(value), true});
  return *this;
}
AnimTransition& AnimTransition::whenIntNot(std::string parameter, int value) {
  if (owner) owner->declare(parameter, AnimParamType::Int), owner->touch();
  conditions.push_back({AnimCondition::Kind::IntNotEquals, std::move(parameter), float(value), true});
  return *this;
}
// A second call replaces the exit time, whereas the when* calls accumulate conditions.
AnimTransition& AnimTransition::afterExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  if (owner) owner->touch();
  return *this;
}
AnimTransition& AnimTransition::allowSelf(bool allow) {
  canTransitionToSelf = allow;
  if (owner) owner->touch();
  return *this;
}

AnimState& AnimLayer::addState(std::string stateName, float lengthSeconds, bool loop) {
  AnimState s;
  s.name = std::move(stateName);
  s.length = lengthSeconds;
  s.loop = loop;
  states.push_back(std::move(s));
  if (owner) owner->touch();
  return states.back();
}

AnimTransition& AnimLayer::addTransition(std::string from, std::string to) {
  AnimTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  // Hands on the layer's controller so that conditions chained onto the returned transition can
  // declare parameters and raise the revision.
  t.owner = owner;
  transitions.push_back(std::move(t));
  if (owner) owner->touch();
  return transitions.back();
}

AnimTransition& AnimLayer::addAnyStateTransition(std::string to) { return addTransition("", std::move(to)); }

// Linear search; with duplicate names the first state added wins.
int AnimLayer::stateIndex(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return int(i);
  return -1;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) { addLayer("Base Layer", 1.0f); }

// An existing parameter keeps its type and default: after addInt("Ammo", 3), whenGreater("Ammo",
// 0) leaves it an int of 3.
void AnimatorController::declare(const std::string& paramName, AnimParamType type) {
  if (paramName.empty() || parameterIndex(paramName) >= 0) return;
  AnimParameter p;
  p.name = paramName;
  p.type = type;
  parameters_.push_back(std::move(p));
  touch();
}

// Call this before any condition names the parameter. After whenGreater("Speed", 1) the name is
// already declared with 0, so addFloat("Speed", 2) changes nothing.
AnimatorController& AnimatorController::addFloat(std::string paramName, float value) {
  if (paramName.empty() || parameterIndex(paramName) >= 0) return *this;
  parameters_.push_back({std::move(paramName), AnimParamType::Float, value, 0, false});
  touch();
  return *this;
}
AnimatorController& AnimatorController::addInt(std::string paramName, int value) {
  if (paramName.empty() || parameterIndex(paramName) >= 0) return *this;
  parameters_.push_back({std::move(paramName), AnimParamType::Int, 0.0f, value, false});
  touch();
  return *this;
}
AnimatorController& AnimatorController::addBool(std::string paramName, bool value) {
  if (paramName.empty() || parameterIndex(paramName) >= 0) return *this;
  parameters_.push_back({std::move(paramName), AnimParamType::Bool, 0.0f, 0, value});
  touch();
  return *this;
}
AnimatorController& AnimatorController::addTrigger(std::string paramName) {
  if (paramName.empty() || parameterIndex(paramName) >= 0) return *this;
  parameters_.push_back({std::move(paramName), AnimParamType::Trigger, 0.0f, 0, false});
  touch();
  return *this;
}

int AnimatorController::parameterIndex(std::string_view paramName) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == paramName) return int(i);
  return -1;
}

// Negative indices give layer 0. On a new controller layer(2) adds "Layer 1" and "Layer 2", both
// with weight 0, before returning the latter.
AnimLayer& AnimatorController::layer(int index) {
  if (index < 0) index = 0;
  while (int(layers_.size()) <= index) addLayer("Layer " + std::to_string(layers_.size()), 0.0f);
  return layers_[size_t(index)];
}

AnimLayer& AnimatorController::addLayer(std::string layerName, float defaultWeight) {
  AnimLayer l;
  l.name = std::move(layerName);
  l.defaultWeight = defaultWeight;
  // A raw pointer back to this object, valid only while the controller stays at its address; the
  // class is not copyable.
  l.owner = this;
  layers_.push_back(std::move(l));
  touch();
  return layers_.back();
}

const std::vector<AnimatorController::CompiledLayer>& AnimatorController::compiled() const {
  // The revision starts at 1 and the compiled one at 0, so the first call always builds. Later
  // rebuilds destroy the old elements, so pointers into an earlier result must not be kept across
  // a revision change.
  if (compiledRevision_ == revision_) return compiled_;
  compiledRevision_ = revision_;
  compiled_.clear();
  for (const AnimLayer& l : layers_) {
    CompiledLayer out;
    // Gives every state a slot, even one without outgoing transitions, so a valid state index can
    // be used directly.
    out.byState.resize(l.states.size());
    // -1 marks a layer without states; otherwise the first state is the default, and stays so if
    // the configured name is not found.
    out.defaultState = l.states.empty() ? -1 : 0;
    if (!l.defaultState.empty()) {
      int d = l.stateIndex(l.defaultState);
      if (d >= 0) out.defaultState = d;
      else Log::warning("animator controller '" + name_ + "': default state '" + l.defaultState + "' not found");
    }
    for (const AnimTransition& t : l.transitions) {
      CompiledTransition c;
      c.from = t.from.empty() ? -1 : l.stateIndex(t.from);
      c.to = l.stateIndex(t.to);
      // An unknown source also resolves to -1, the value that means any state. Testing the name as
      // well keeps a misspelled source from turning into a transition that can fire from
      // everywhere.
      if ((!t.from.empty() && c.from < 0) || c.to < 0) {
        Log::warning("animator controller '" + name_ + "': transition " + (t.from.empty() ? "*" : t.from) + " -> " +
                     t.to + " names an unknown state; ignored");
        continue;
      }
      c.hasExitTime = t.hasExitTime;
      c.exitTime = t.exitTime;
      c.canTransitionToSelf = t.canTransitionToSelf;
      for (const AnimCondition& k : t.conditions) {
        int p = parameterIndex(k.parameter);
        if (p < 0) continue;  // empty names are never declared: such a condition cannot hold
        c.conditions.push_back({k.kind, p, k.threshold, k.value});
      }
      // Drops the whole transition, because losing one condition would loosen it: with two
      // conditions and one unnamed, 1 differs from 2, and keeping it would let it fire on the
      // remaining one alone.
      if (c.conditions.size() != t.conditions.size()) {
        Log::warning("animator controller '" + name_ + "': transition to '" + t.to + "' has an unnamed condition; ignored");
        continue;
      }
      // Each list keeps the order in which its transitions were added.
      if (c.from < 0) out.anyState.push_back(std::move(c));
      else out.byState[size_t(c.from)].push_back(std::move(c));
    }
    compiled_.push_back(std::move(out));
  }
  return compiled_;
}

}  // namespace eng
