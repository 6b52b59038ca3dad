#pragma once
// The animation state machine of a character. Holds the parameter values the game writes by
// name (float, int, bool, trigger), the layer weights and, per layer, the current state and its
// normalized time. Each frame the AnimatorSystem advances it: transitions whose conditions hold
// are taken (triggers they test are consumed), time runs at state speed × `speed()`, exit-time
// transitions fire when the state's time reaches them, and state events send their named
// operation to this object (Object::sendMessage), once per pass even when a frame skips over them.
//
// Unknown parameters are created on first write with the written type (the game writes some
// parameters its graphs never read); reading one gives 0 / false. Writing a parameter with the
// wrong type is a warning (once per name) and changes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimComponent.h"
#include "engine/anim/AnimatorController.h"

namespace eng {

struct TriggerRecord {
  std::string name;
  std::int64_t frame;
  float time;  // game time when set
};

class Animator : public AnimComponent {
public:
  Animator() = default;
  explicit Animator(std::shared_ptr<AnimatorController> controller) { setController(std::move(controller)); }

  // Parameter ids: hashes of names, as the game precomputes them.
  static int stringToHash(std::string_view name);

  // Swapping the controller resets parameters to its defaults and every layer to its default
  // state; the trigger record is kept.
  void setController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

  void setFloat(std::string_view name, float value);
  void setFloat(int id, float value);
  float getFloat(std::string_view name) const;
  float getFloat(int id) const;
  void setInteger(std::string_view name, int value);
  void setInteger(int id, int value);
  int getInteger(std::string_view name) const;
  int getInteger(int id) const;
  void setBool(std::string_view name, bool value);
  void setBool(int id, bool value);
  bool getBool(std::string_view name) const;
  bool getBool(int id) const;
  void setTrigger(std::string_view name);
  void setTrigger(int id);
  void resetTrigger(std::string_view name);
  void resetTrigger(int id);
  bool isTriggerSet(std::string_view name) const;
  bool hasParameter(std::string_view name) const;
  const std::vector<AnimParameter>& parameters() const { return params_; }

  // Layers: the controller's count (at least 1). Weights are clamped to [0, 1]; an index out of
  // range is a warning (once) and does nothing.
  int layerCount() const { return int(layers_.size()); }
  void setLayerWeight(int layer, float weight);
  float getLayerWeight(int layer) const;

  // Current state of a layer ("" without a controller), its normalized time (integer part =
  // completed loops; keeps growing past 1 in a state that does not loop) and its length.
  const std::string& currentStateName(int layer = 0) const;
  bool isInState(std::string_view state, int layer = 0) const;
  float normalizedTime(int layer = 0) const;
  float currentStateLength(int layer = 0) const;
  // Jumps straight to a state (no transition, no events skipped over); false for unknown names.
  bool play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);

  // Playback rate of every layer; negative or non-finite values are ignored.
  float speed() const { return speed_; }
  void setSpeed(float s);

  // Triggers set since the last clear, with their frame numbers (for state dumps). Bounded: the
  // oldest half goes when it reaches kTriggerRecordLimit.
  static constexpr size_t kTriggerRecordLimit = 256;
  const std::vector<TriggerRecord>& triggerRecord() const { return triggerRecord_; }
  void clearTriggerRecord() { triggerRecord_.clear(); }

  // Direct advance for tools and tests; the system calls it each frame.
  void advance(float seconds) override;

private:
  struct LayerRun {
    int state = -1;
    double time = 0.0;  // normalized; double so hours of looping keep event times exact
    float weight = 1.0f;
    bool entered = false;  // enter operation sent
    bool fresh = true;     // no time has run since entering: events at the entry time are still due
  };
  AnimParameter* find(std::string_view name);
  const AnimParameter* find(std::string_view name) const;
  AnimParameter* find(int id);
  const AnimParameter* find(int id) const;
  AnimParameter* writable(std::string_view name, AnimParamType type);
  AnimParameter* writable(int id, AnimParamType type);
  AnimParameter* ofType(AnimParameter* p, AnimParamType type);
  // One field of a parameter of `type` found by name or id: written with a warning when missing
  // or of another type, read as the field's zero then.
  template <class Key, class T>
  void write(Key key, AnimParamType type, T AnimParameter::*field, T value);
  template <class Key, class T>
  T read(Key key, AnimParamType type, T AnimParameter::*field) const;
  void warnOnce(const std::string& key, const std::string& text) const;
  void syncController();
  bool conditionsHold(const AnimatorController::CompiledTransition& t) const;
  const AnimatorController::CompiledTransition* pickTransition(int layer) const;
  bool take(int layer, const AnimatorController::CompiledTransition& t);
  float numeric(int ctrlParam) const;
  bool enter(int layer, int state);
  bool send(const std::string& operation, const OpArg& arg);
  bool fireEvents(int layer, double from, double to, bool includeFrom);
  void advanceLayer(int layer, double seconds);
  const AnimState* stateOf(int layer) const;

  std::shared_ptr<AnimatorController> controller_;
  std::uint64_t syncedRevision_ = 0;
  std::vector<AnimParameter> params_;
  std::vector<int> paramHashes_;
  std::vector<int> ctrlToLocal_;  // controller parameter index -> index in params_
  std::vector<LayerRun> layers_{LayerRun{}};
  float speed_ = 1.0f;
  std::uint64_t generation_ = 0;  // bumped by play/setController: an event that changed state ends the pass
  std::vector<TriggerRecord> triggerRecord_;
  mutable std::vector<std::string> warned_;
  std::vector<std::pair<double, int>> scratch_;  // event times of one pass, reused
};

}  // namespace eng
