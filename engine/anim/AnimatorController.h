#pragma once
// The declarative animation graph of a character: parameters, layers, states with lengths and
// events, and transitions on parameter conditions or exit times. One controller is shared by every
// animator that uses it; each animator holds its own running state and parameter values.
//
//   auto c = std::make_shared<eng::AnimatorController>("Enemy");
//   auto& base = c->layer(0);
//   base.addState("Idle", 2.0f, true);
//   base.addState("Attack1", 1.2f).event(0.4f, "HitBareHand");
//   base.addAnyStateTransition("Attack1").whenTrigger("Attack1");
//   base.addTransition("Attack1", "Idle").afterExitTime(1.0f);
//
// Parameters named by conditions are declared on use (a trigger for whenTrigger, a bool for
// whenBool, a float for whenGreater/whenLess, an int for whenInt). States, transitions and layers
// live in deques, so the references returned by the add* calls stay valid.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Operations.h"

namespace eng {

enum class AnimParamType { Float, Int, Bool, Trigger };

const char* toString(AnimParamType type);

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Float;
  float f = 0.0f;
  int i = 0;
  bool b = false;  // bool value, or "set" for a trigger
};

// A named operation sent to the animated object when its state (or clip) reaches `time`
// (normalized: 0 = start, 1 = end).
struct AnimEvent {
  float time = 0.0f;
  std::string operation;
  OpArg arg;
};

struct AnimCondition {
  enum class Kind { TriggerSet, BoolEquals, Greater, Less, IntEquals, IntNotEquals };
  Kind kind = Kind::TriggerSet;
  std::string parameter;
  float threshold = 0.0f;
  bool value = true;
};

struct AnimState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimEvent> events;
  std::string enterOperation;  // sent when the state is entered (empty: none)
  std::string exitOperation;   // sent when the state is left

  AnimState& event(float normalizedTime, std::string operation, OpArg arg = {});
  AnimState& onEnter(std::string operation);
  AnimState& onExit(std::string operation);
  AnimState& setSpeed(float s);
};

struct AnimTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalized time of the source state
  bool canTransitionToSelf = false;  // any-state transitions only

  AnimTransition& whenTrigger(std::string parameter);
  AnimTransition& whenBool(std::string parameter, bool value);
  AnimTransition& whenGreater(std::string parameter, float threshold);
  AnimTransition& whenLess(std::string parameter, float threshold);
  AnimTransition& whenInt(std::string parameter, int value);
  AnimTransition& whenIntNot(std::string parameter, int value);
  AnimTransition& afterExitTime(float normalizedTime = 1.0f);
  AnimTransition& allowSelf(bool allow = true);

  class AnimatorController* owner = nullptr;
};

struct AnimLayer {
  std::string name;
  float defaultWeight = 1.0f;
  std::string defaultState;  // empty: the first state added
  std::deque<AnimState> states;
  std::deque<AnimTransition> transitions;

  AnimState& addState(std::string name, float lengthSeconds, bool loop = false);
  AnimTransition& addTransition(std::string from, std::string to);
  AnimTransition& addAnyStateTransition(std::string to);
  int stateIndex(std::string_view name) const;  // -1 when absent

  class AnimatorController* owner = nullptr;
};

class AnimatorController {
public:
  explicit AnimatorController(std::string name = "");
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  const std::string& name() const { return name_; }

  // Declares a parameter with its default; declaring an existing name keeps the first one.
  AnimatorController& addFloat(std::string name, float value = 0.0f);
  AnimatorController& addInt(std::string name, int value = 0);
  AnimatorController& addBool(std::string name, bool value = false);
  AnimatorController& addTrigger(std::string name);
  const std::vector<AnimParameter>& parameters() const { return parameters_; }
  int parameterIndex(std::string_view name) const;

  // Layer 0 ("Base Layer", weight 1) always exists; layer(i) beyond the count adds layers.
  AnimLayer& layer(int index);
  AnimLayer& addLayer(std::string name, float defaultWeight = 0.0f);
  int layerCount() const { return int(layers_.size()); }
  const AnimLayer& layerAt(int index) const { return layers_[size_t(index)]; }

  // Bumped by every add*; animators re-resolve names when it changes.
  std::uint64_t revision() const { return revision_; }

  // Name-resolved form used by animators (built on demand, shared by all of them).
  struct CompiledCondition {
    AnimCondition::Kind kind;
    int parameter;
    float threshold;
    bool value;
  };
  struct CompiledTransition {
    int from;  // -1: any state
    int to;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime;
    float exitTime;
    bool canTransitionToSelf;
  };
  struct CompiledLayer {
    int defaultState = -1;
    std::vector<CompiledTransition> anyState;
    std::vector<std::vector<CompiledTransition>> byState;  // indexed by source state
  };
  const std::vector<CompiledLayer>& compiled() const;

private:
  friend struct AnimTransition;
  friend struct AnimLayer;
  void declare(const std::string& name, AnimParamType type);
  void touch() { ++revision_; }

  std::string name_;
  std::vector<AnimParameter> parameters_;
  std::deque<AnimLayer> layers_;
  std::uint64_t revision_ = 1;
  mutable std::uint64_t compiledRevision_ = 0;
  mutable std::vector<CompiledLayer> compiled_;
};

}  // namespace eng
