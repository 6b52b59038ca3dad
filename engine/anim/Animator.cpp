/*
 * Keeps parameter values and one running state per layer, and steps them through a shared
 * AnimatorController's compiled transitions. The controller may be edited at run time, so
 * syncController compares revisions and remaps parameter indices before a pass uses them. advance
 * visits the layers in index order: each first tries a condition-only transition, then spends the
 * frame's seconds on state time, events and exit-time transitions. Operations sent on the way can
 * call back into this object, so the steps that send them return false once the pass may not go
 * on, judged by the life token and generation_.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
// currentStateName returns a reference, so its empty answer needs storage that outlives the call.
const std::string kNoState;
constexpr int kMaxStepsPerPass = 32;      // transitions taken within one advance (zero-length loops end here)
constexpr size_t kMaxEventsPerPass = 256;  // a tiny looping state under a huge frame must not flood
// Floor for the division by state length: a zero-length state at speed 1 runs 10000 passes a
// second instead of dividing by zero.
constexpr double kMinLength = 1e-4;
}  // namespace

// 32-bit FNV-1a. The arithmetic is unsigned so that overflow wraps, and the final cast means an id
// can be negative.
int Animator::stringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast keeps the hash the same whether char is signed or not.
    h ^= std::uint8_t(c);
    h *= 16777619u;
  }
  return int(h);
}

// Keys carry a prefix for the kind of warning, so "id:3" and "layer:3" are silenced separately.
// The list is mutable, which lets const methods warn too.
void Animator::warnOnce(const std::string& key, const std::string& text) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::warning(text);
}

void Animator::setController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  params_.clear();
  paramHashes_.clear();
  ctrlToLocal_.clear();
  layers_.clear();
  syncedRevision_ = 0;
  // Ends a pass that is running when an operation swaps the controller; its callers compare this
  // number after every send.
  ++generation_;
  if (!controller_) {
    // One idle layer stays without a controller, so layerCount() is still 1 and layer 0 still has
    // a weight.
    layers_.push_back(LayerRun{});
    return;
  }
  syncController();
}

// Brings local parameters and layers in line with an edited controller. Parameters are matched by
// name, so values already written survive the edit, and one the game created keeps its own type
// even if the controller declares another.
void Animator::syncController() {
  if (!controller_ || controller_->revision() == syncedRevision_) return;
  syncedRevision_ = controller_->revision();
  const auto& declared = controller_->parameters();
  // Conditions name parameters by the controller's index, while params_ may hold extra ones in
  // another order. With local [Speed, Jump] and declared [Jump, Speed] the map becomes [1, 0].
  ctrlToLocal_.assign(declared.size(), -1);
  for (size_t i = 0; i < declared.size(); ++i) {
    int local = -1;
    for (size_t j = 0; j < params_.size(); ++j)
      if (params_[j].name == declared[i].name) local = int(j);
    if (local < 0) {
      params_.push_back(declared[i]);
      paramHashes_.push_back(stringToHash(declared[i].name));
      local = int(params_.size()) - 1;
    }
    ctrlToLocal_[i] = local;
  }
  const auto& compiled = controller_->compiled();
  // Runs are added here but not removed, so layers_ can be longer than the controller's layer
  // list; readers have to check both counts.
  size_t count = std::max<size_t>(1, compiled.size());
  while (layers_.size() < count) {
    size_t i = layers_.size();
    LayerRun r;
    r.weight = i < size_t(controller_->layerCount()) ? controller_->layerAt(int(i)).defaultWeight : 0.0f;
    r.state = i < compiled.size() ? compiled[i].defaultState : -1;
    layers_.push_back(r);
  }
  for (size_t i = 0; i < layers_.size() && i < compiled.size(); ++i) {
    LayerRun& r = layers_[i];
    // A state index past the end of an edited layer is dropped while the weight stays. The next
    // line then starts the default state, whose enter operation is still to be sent because
    // entered is false.
    if (r.state >= int(compiled[i].byState.size())) r = LayerRun{-1, 0.0, r.weight, false, true};
    if (r.state < 0 && compiled[i].defaultState >= 0) r.state = compiled[i].defaultState;
  }
}

// ---- parameters -------------------------------------------------------------------------------

AnimParameter* Animator::find(std::string_view name) {
  // The hash rejects most mismatches cheaply; the name comparison still tells apart two names with
  // the same hash.
  int h = stringToHash(name);
  for (size_t i = 0; i < params_.size(); ++i)
    if (paramHashes_[i] == h && params_[i].name == name) return &params_[i];
  return nullptr;
}
const AnimParameter* Animator::find(std::string_view name) const { return const_cast<Animator*>(this)->find(name); }
// An id carries no name to compare, so if two names share a hash the first one added is found.
AnimParameter* Animator::find(int id) {
  for (size_t i = 0; i < params_.size(); ++i)
    if (paramHashes_[i] == id) return &params_[i];
  return nullptr;
}
const AnimParameter* Animator::find(int id) const { return const_cast<Animator*>(this)->find(id); }

// Gives the parameter to write to, creating it on first use. The pointer goes into params_, so it
// holds only until another parameter is added.
AnimParameter* Animator::writable(std::string_view name, AnimParamType type) {
  if (name.empty()) return nullptr;
  AnimParameter* p = find(name);
  if (!p) {
    AnimParameter fresh;
    fresh.name = std::string(name);
    fresh.type = type;
    params_.push_back(std::move(fresh));
    paramHashes_.push_back(stringToHash(name));
    return &params_.back();
  }
  return ofType(p, type);
}

// Unlike a name, an id cannot create a parameter, since the name cannot be got back from its hash.
AnimParameter* Animator::writable(int id, AnimParamType type) {
  AnimParameter* p = find(id);
  if (!p) {
    warnOnce("id:" + std::to_string(id),
             "animator on '" + object().name() + "': no parameter with id " + std::to_string(id) + "; write ignored");
    return nullptr;
  }
  return ofType(p, type);
}

AnimParameter* Animator::ofType(AnimParameter* p, AnimParamType type) {
  if (p->type == type) return p;
  warnOnce("type:" + p->name, "animator on '" + object().name() + "': parameter '" + p->name + "' is a " +
                                  toString(p->type) + ", not a " + toString(type) + "; write ignored");
  return nullptr;
}

template <class Key, class T>
void Animator::write(Key key, AnimParamType type, T AnimParameter::*field, T value) {
  if (AnimParameter* p = writable(key, type)) p->*field = value;
}

template <class Key, class T>
T Animator::read(Key key, AnimParamType type, T AnimParameter::*field) const {
  // A missing parameter or another type reads as zero without a warning, unlike a write.
  const AnimParameter* p = find(key);
  return p && p->type == type ? p->*field : T{};
}

void Animator::setFloat(std::string_view name, float v) { write(name, AnimParamType::Float, &AnimParameter::f, v); }
void Animator::setFloat(int id, float v) { write(id, AnimParamType::Float, &AnimParameter::f, v); }
float Animator::getFloat(std::string_view name) const { return read(name, AnimParamType::Float, &AnimParameter::f); }
float Animator::getFloat(int id) const { return read(id, AnimParamType::Float, &AnimParameter::f); }
void Animator::setInteger(std::string_view name, int v) { write(name, AnimParamType::Int, &AnimParameter::i, v); }
void Animator::setInteger(int id, int v) { write(id, AnimParamType::Int, &AnimParameter::i, v); }
int Animator::getInteger(std::string_view name) const { return read(name, AnimParamType::Int, &AnimParameter::i); }
int Animator::getInteger(int id) const { return read(id, AnimParamType::Int, &AnimParameter::i); }
void Animator::setBool(std::string_view name, bool v) { write(name, AnimParamType::Bool, &AnimParameter::b, v); }
void Animator::setBool(int id, bool v) { write(id, AnimParamType::Bool, &AnimParameter::b, v); }
bool Animator::getBool(std::string_view name) const { return read(name, AnimParamType::Bool, &AnimParameter::b); }
bool Animator::getBool(int id) const { return read(id, AnimParamType::Bool, &AnimParameter::b); }

// The trigger stays set until a transition testing it is taken or it is reset; setting it twice
// before that still gives one transition, but two records.
void Animator::setTrigger(std::string_view name) {
  AnimParameter* p = writable(name, AnimParamType::Trigger);
  if (!p) return;
  p->b = true;
  // At 256 records the oldest 128 go at once, so the costly shift of the vector happens once in
  // 128 calls rather than on each.
  if (triggerRecord_.size() >= kTriggerRecordLimit)
    triggerRecord_.erase(triggerRecord_.begin(), triggerRecord_.begin() + kTriggerRecordLimit / 2);
  triggerRecord_.push_back({p->name, Time::frameCount(), Time::time()});
}
void Animator::setTrigger(int id) {
  // Passing on to the version by name keeps the recording in one place. The name is copied so that
  // the argument does not point into params_.
  if (const AnimParameter* p = writable(id, AnimParamType::Trigger)) setTrigger(std::string(p->name));
}
// Resetting an unknown name does nothing and, unlike setting, does not create the parameter.
void Animator::resetTrigger(std::string_view name) {
  AnimParameter* p = find(name);
  if (p && p->type == AnimParamType::Trigger) p->b = false;
}
void Animator::resetTrigger(int id) {
  AnimParameter* p = find(id);
  if (p && p->type == AnimParamType::Trigger) p->b = false;
}
bool Animator::isTriggerSet(std::string_view name) const { return read(name, AnimParamType::Trigger, &AnimParameter::b); }
bool Animator::hasParameter(std::string_view name) const { return find(name) != nullptr; }

// ---- layers and states ------------------------------------------------------------------------

void Animator::setLayerWeight(int layer, float weight) {
  // Syncing first lets a layer just added to the controller be accepted.
  syncController();
  if (layer < 0 || layer >= layerCount()) {
    warnOnce("layer:" + std::to_string(layer), "animator on '" + object().name() + "': no layer " +
                                                    std::to_string(layer) + " (it has " +
                                                    std::to_string(layerCount()) + ")");
    return;
  }
  // std::clamp would let NaN through unchanged.
  if (!std::isfinite(weight)) return;
  layers_[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::getLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[size_t(layer)].weight : 0.0f;
}

// Null when the layer has no valid state. Both layer counts are checked because layers_ may
// outlast layers removed from the controller. The pointer goes into the controller's own list, so
// an edit there can invalidate it.
const AnimState* Animator::stateOf(int layer) const {
  if (!controller_ || layer < 0 || layer >= layerCount() || layer >= controller_->layerCount()) return nullptr;
  const AnimLayer& l = controller_->layerAt(layer);
  int s = layers_[size_t(layer)].state;
  return s >= 0 && s < int(l.states.size()) ? &l.states[size_t(s)] : nullptr;
}

const std::string& Animator::currentStateName(int layer) const {
  const AnimState* s = stateOf(layer);
  return s ? s->name : kNoState;
}

bool Animator::isInState(std::string_view state, int layer) const {
  const AnimState* s = stateOf(layer);
  return s && s->name == state;
}

float Animator::normalizedTime(int layer) const {
  return layer >= 0 && layer < layerCount() ? float(layers_[size_t(layer)].time) : 0.0f;
}

float Animator::currentStateLength(int layer) const {
  const AnimState* s = stateOf(layer);
  return s ? s->length : 0.0f;
}

// Sends nothing itself: the old state's exit operation is skipped, and the new state's enter
// operation waits for the next advance because entered is cleared.
bool Animator::play(std::string_view state, int layer, float normalizedTime) {
  syncController();
  int index = controller_ && layer >= 0 && layer < controller_->layerCount()
                  ? controller_->layerAt(layer).stateIndex(state)
                  : -1;
  if (index < 0) {
    warnOnce("play:" + std::string(state), "animator on '" + object().name() + "': no state '" +
                                               std::string(state) + "' in layer " + std::to_string(layer));
    return false;
  }
  LayerRun& r = layers_[size_t(layer)];
  r.state = index;
  // Negative and non-finite starts become 0. With fresh set below, starting at 0.5 still fires an
  // event placed exactly at 0.5, but not one at 0.2 in this loop.
  r.time = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
  r.entered = false;
  r.fresh = true;
  ++generation_;
  return true;
}

void Animator::setSpeed(float s) {
  // Zero is accepted and stops state time, yet condition-only transitions are still taken, as
  // advanceLayer tests them before it looks at the rate.
  if (std::isfinite(s) && s >= 0.0f) speed_ = s;
}

// ---- advancing --------------------------------------------------------------------------------

float Animator::numeric(int ctrlParam) const {
  // Every type is compared as a float, with bools and triggers as 1 or 0; integers beyond 2^24
  // lose exactness here.
  const AnimParameter& p = params_[size_t(ctrlToLocal_[size_t(ctrlParam)])];
  switch (p.type) {
    case AnimParamType::Float: return p.f;
    case AnimParamType::Int: return float(p.i);
    default: return p.b ? 1.0f : 0.0f;
  }
}

// All conditions must hold, so a transition with none holds at once.
bool Animator::conditionsHold(const AnimatorController::CompiledTransition& t) const {
  for (const auto& c : t.conditions) {
    const AnimParameter& p = params_[size_t(ctrlToLocal_[size_t(c.parameter)])];
    switch (c.kind) {
      case AnimCondition::Kind::TriggerSet:
        // The type is checked because the local parameter may have been created by a write of
        // another type.
        if (p.type != AnimParamType::Trigger || !p.b) return false;
        break;
      case AnimCondition::Kind::BoolEquals:
        // Numeric parameters count as true when they are not zero.
        if ((p.type == AnimParamType::Bool || p.type == AnimParamType::Trigger ? p.b : numeric(c.parameter) != 0.0f) !=
            c.value)
          return false;
        break;
      case AnimCondition::Kind::Greater:
        // Written as a negated comparison so that a NaN parameter fails the condition; Less does
        // the same.
        if (!(numeric(c.parameter) > c.threshold)) return false;
        break;
      case AnimCondition::Kind::Less:
        if (!(numeric(c.parameter) < c.threshold)) return false;
        break;
      case AnimCondition::Kind::IntEquals:
        if (numeric(c.parameter) != c.threshold) return false;
        break;
      case AnimCondition::Kind::IntNotEquals:
        if (numeric(c.parameter) == c.threshold) return false;
        break;
    }
  }
  return true;
}

// Any-state transitions come before the state's own, and within each list the first that holds
// wins, so list order is priority.
const AnimatorController::CompiledTransition* Animator::pickTransition(int layer) const {
  const auto& cl = controller_->compiled()[size_t(layer)];
  int current = layers_[size_t(layer)].state;
  for (const auto& t : cl.anyState) {
    if (t.hasExitTime) continue;  // exit times belong to a source state
    // Without this a lasting condition, such as a bool left true, would restart the same state on
    // each advance.
    if (t.to == current && !t.canTransitionToSelf) continue;
    if (conditionsHold(t)) return &t;
  }
  if (current < 0) return nullptr;
  for (const auto& t : cl.byState[size_t(current)])
    if (!t.hasExitTime && conditionsHold(t)) return &t;
  return nullptr;
}

// Returns whether this animator may go on. The life token is taken before the message because the
// operation may destroy this object, and it is read first afterwards, before any member is
// touched.
bool Animator::send(const std::string& operation, const OpArg& arg) {
  if (operation.empty()) return true;
  auto token = lifeToken();
  object().sendMessage(operation, arg);
  // The operation may have switched this animator off or removed it.
  return token->alive && !removed() && isActiveAndEnabled() && !object().isDestroying();
}

// Order matters: the exit operation runs while the old state is still current, the enter operation
// once the new one is. If either calls play or swaps the controller, the generation differs and
// that choice stands.
bool Animator::enter(int layer, int state) {
  std::uint64_t gen = generation_;
  if (const AnimState* old = stateOf(layer); old && !old->exitOperation.empty()) {
    // Copied, since the operation may edit the controller that owns the string.
    std::string op = old->exitOperation;
    if (!send(op, {}) || generation_ != gen) return false;
  }
  LayerRun& r = layers_[size_t(layer)];
  r.state = state;
  r.time = 0.0;
  // Set before the operation goes out, so advanceLayer does not send it a second time.
  r.entered = true;
  r.fresh = true;
  gen = ++generation_;
  if (const AnimState* now = stateOf(layer); now && !now->enterOperation.empty()) {
    std::string op = now->enterOperation;
    if (!send(op, {}) || generation_ != gen) return false;
  }
  return true;
}

bool Animator::take(int layer, const AnimatorController::CompiledTransition& t) {
  // Triggers are cleared before any operation runs, so one set again by an exit or enter operation
  // stays set. A trigger tested through BoolEquals is not consumed.
  for (const auto& c : t.conditions)
    if (c.kind == AnimCondition::Kind::TriggerSet) params_[size_t(ctrlToLocal_[size_t(c.parameter)])].b = false;
  return enter(layer, t.to);
}

bool Animator::fireEvents(int layer, double from, double to, bool includeFrom) {
  // Events due in (from, to], or [from, to] right after entering: each point of a pass once.
  const AnimState* s = stateOf(layer);
  if (!s || s->events.empty() || to < from) return true;
  scratch_.clear();
  for (size_t i = 0; i < s->events.size(); ++i) {
    double at = std::clamp(double(s->events[i].time), 0.0, 1.0);
    if (!s->loop) {
      // State time grows past 1 here too, but event times are at most 1, so each fires once per
      // entry.
      if ((at > from || (includeFrom && at == from)) && at <= to) scratch_.push_back({at, int(i)});
      continue;
    }
    // Starts at the first loop that can reach past `from`. For 1.8 to 3.1, an event at 0.9 gives
    // 1.9 and 2.9, and one at 0 gives 2 and 3. The cap counts all events of the pass together.
    for (double k = std::max(0.0, std::ceil(from - at)); scratch_.size() < kMaxEventsPerPass; k += 1.0) {
      double x = at + k;
      if (x > to) break;
      if (x > from || (includeFrom && x == from)) scratch_.push_back({x, int(i)});
    }
  }
  if (scratch_.empty()) return true;
  // Events were gathered one by one, not in time order. The stable sort keeps those due at the
  // same moment in their list order.
  std::stable_sort(scratch_.begin(), scratch_.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // A copy: an operation may advance this animator again (tools do) and refill the scratch list.
  const std::vector<std::pair<double, int>> due(scratch_.begin(), scratch_.end());
  const std::uint64_t gen = generation_;
  for (const auto& entry : due) {
    // Compared before s is read again, since an earlier operation may have changed the state.
    if (stateOf(layer) != s) return false;
    const AnimEvent ev = s->events[size_t(entry.second)];
    if (!send(ev.operation, ev.arg) || generation_ != gen) return false;
  }
  return true;
}

// Moves one layer on by `seconds`, possibly through several states. It returns early whenever an
// operation changed the state or stopped the animator.
void Animator::advanceLayer(int layer, double seconds) {
  const auto* cl = &controller_->compiled()[size_t(layer)];
  if (layers_[size_t(layer)].state < 0) {
    if (cl->defaultState < 0) return;
    layers_[size_t(layer)] = LayerRun{cl->defaultState, 0.0, layers_[size_t(layer)].weight, false, true};
  }
  // Covers states reached without enter(): the default state and those set by play().
  if (!layers_[size_t(layer)].entered) {
    layers_[size_t(layer)].entered = true;
    std::uint64_t gen = generation_;
    if (const AnimState* s = stateOf(layer); s && !s->enterOperation.empty()) {
      std::string op = s->enterOperation;
      if (!send(op, {}) || generation_ != gen) return;
    }
  }
  // Tested once per advance, before time runs. The loop below looks only at exit-time transitions,
  // so a trigger set by an event waits for the next advance.
  if (const auto* t = pickTransition(layer))
    if (!take(layer, *t)) return;

  double remaining = seconds;
  for (int step = 0; step < kMaxStepsPerPass; ++step) {
    const AnimState* s = stateOf(layer);
    if (!s) return;
    cl = &controller_->compiled()[size_t(layer)];  // events may have edited the controller
    // Passes per second: a 2 s state at speed 1 gives 0.5. A negative state speed counts as 0 and
    // holds the time still.
    double rate = double(std::max(0.0f, s->speed)) * double(speed_) / std::max(double(s->length), kMinLength);
    if (rate <= 0.0 || remaining <= 0.0) return;
    const int current = layers_[size_t(layer)].state;
    const double t0 = layers_[size_t(layer)].time;
    const double t1 = t0 + remaining * rate;
    double best = std::numeric_limits<double>::infinity();
    const AnimatorController::CompiledTransition* exit = nullptr;
    for (const auto& t : cl->byState[size_t(current)]) {
      if (!t.hasExitTime || !conditionsHold(t)) continue;
      double e = std::max(0.0, double(t.exitTime));
      // The exit point is found in running time. A looping state at 2.5 with exit time 0.75 leaves
      // at 0.75 + ceil(1.75) = 2.75; a non-looping one already at 1.4 leaves at once. On a tie the
      // earlier transition in the list wins.
      double x = e;
      if (s->loop && e < t0) x = e + std::ceil(t0 - e);
      else if (!s->loop) x = std::max(t0, e);
      if (x <= t1 && x < best) {
        best = x;
        exit = &t;
      }
    }
    const bool fresh = layers_[size_t(layer)].fresh;
    if (!exit) {
      // Time is stored only if the events ran to the end; otherwise the layer may have another
      // state, or this object may be gone.
      if (fireEvents(layer, t0, t1, fresh)) {
        layers_[size_t(layer)].time = t1;
        layers_[size_t(layer)].fresh = false;
      }
      return;
    }
    if (!fireEvents(layer, t0, best, fresh)) return;
    // Time left over goes to the next state. With a 2 s state at 0.9, 0.5 s would reach 1.15; an
    // exit at 1.0 leaves 0.15 / 0.5 = 0.3 s.
    remaining = (t1 - best) / rate;
    if (!take(layer, *exit)) return;
  }
}

void Animator::advance(float seconds) {
  // The negated comparison also turns NaN away.
  if (!controller_ || !(seconds > 0.0f) || !std::isfinite(seconds)) return;
  syncController();
  auto token = lifeToken();
  // Layers share the parameters, so a trigger consumed by a lower layer is gone for those after
  // it. Both counts are read again each time because an operation may change the controller.
  for (int i = 0; i < layerCount() && i < controller_->layerCount(); ++i) {
    advanceLayer(i, double(seconds));
    // The token is tested first: if an operation destroyed this object, no member may be read.
    if (!token->alive || removed() || !isActiveAndEnabled() || !controller_) return;
  }
}

}  // namespace eng
