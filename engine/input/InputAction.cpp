/*
 * Turns control samples into a value and press or release edges for each action. An action's State
 * is also listed, by raw pointer, in an app-wide registry; evaluateActions() walks that list once
 * the devices are latched and stores the results, which the public queries read back. Paths are
 * resolved once, when a binding is built, and a binding whose path or composite kind is unknown
 * stays in the list as broken and is skipped. Disabled actions are still evaluated; enabled()
 * gates only the queries.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/AppState.h"
#include "engine/core/Log.h"
#include "engine/input/ActionRegistry.h"
#include "engine/input/Control.h"
#include "engine/input/Names.h"

namespace eng {

namespace {

enum class BindingKind { Single, Vector2, Axis1, Broken };

// Part slots: 2DVector uses Up, Down, Left, Right; 1DAxis uses Negative, Positive in the first two.
enum Part { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kNegative = 0, kPositive = 1 };

struct Binding {
  BindingKind kind = BindingKind::Single;
  ControlRef control;
  std::array<std::optional<ControlRef>, 4> parts;
  // Whether the binding was held at its last evaluation or when it was built; edges come from
  // comparing against it.
  bool heldPrev = false;
};

struct Reading {
  glm::vec2 vector{0.0f};
  float scalar = 0.0f;
  bool held = false;
  bool pressed = false;
  bool released = false;
};

// The bad paths already warned about in this app.
struct WarnedPaths {
  std::unordered_set<std::string> keys;
};
std::unordered_set<std::string>& warned() { return appState<WarnedPaths>().keys; }

// Bad bindings usually come from scene data that is rebuilt on every load; one line is enough.
void warnOnce(const std::string& key, const std::string& text) {
  // The callers' keys are lower-cased and leave out the action's name, so a second action with the
  // same bad path stays silent.
  if (warned().insert(key).second) Log::warning(text);
}

bool partHeld(const std::optional<ControlRef>& part) { return part && sampleControl(*part).held; }

Reading read(const Binding& b) {
  Reading r;
  switch (b.kind) {
    case BindingKind::Broken: return r;
    case BindingKind::Single: {
      ControlSample s = sampleControl(b.control);
      r.vector = s.value;
      r.scalar = s.vector ? glm::length(s.value) : s.value.x;
      r.held = s.held;
      // Returns before the comparison with heldPrev: a tap shorter than a frame is not held at
      // either end, and only the control's own flags show it.
      if (s.hasEdges) {
        r.pressed = s.pressedThisFrame;
        r.released = s.releasedThisFrame;
        return r;
      }
      break;
    }
    case BindingKind::Vector2: {
      // Opposite parts cancel: Left with Right gives 0, so pressing the second one releases the
      // composite. Up with Right gives (1, 1), scaled to about (0.71, 0.71). A zero vector has to
      // skip normalize, which would divide by its length.
      auto v = [&](int part) { return partHeld(b.parts[part]) ? 1.0f : 0.0f; };
      glm::vec2 dir(v(kRight) - v(kLeft), v(kUp) - v(kDown));
      // Digital parts, normalised: diagonals have length 1 like the straight directions.
      if (dir != glm::vec2(0.0f)) dir = glm::normalize(dir);
      r.vector = dir;
      r.scalar = glm::length(dir);
      r.held = r.scalar > kPressPoint;
      break;
    }
    case BindingKind::Axis1: {
      float v = (partHeld(b.parts[kPositive]) ? 1.0f : 0.0f) - (partHeld(b.parts[kNegative]) ? 1.0f : 0.0f);
      r.vector = {v, 0.0f};
      r.scalar = v;
      r.held = std::abs(v) > kPressPoint;
      break;
    }
  }
  r.pressed = !b.heldPrev && r.held;
  r.released = b.heldPrev && !r.held;
  return r;
}

}  // namespace

// Stays at one address when its InputAction is moved, which keeps the registry entry and any
// CompositeBuilder pointing at it valid.
struct InputAction::State {
  std::string name;
  Type type = Type::Button;
  bool enabled = false;
  std::vector<Binding> bindings;

  // Result of the last Input::update().
  bool held = false;
  bool pressed = false;
  bool released = false;
  glm::vec2 vector{0.0f};
  float scalar = 0.0f;

  void evaluate();
  void forget();
};

namespace {
// The live actions of the app, evaluated by every Input::update().
struct LiveActions {
  std::vector<InputAction::State*> all;
};
std::vector<InputAction::State*>& registry() { return appState<LiveActions>().all; }
const std::string kNoName;
}  // namespace

// Merges the bindings: the action is held while any of them is, and takes the value of the
// strongest. With two buttons bound, one held throughout and the other tapped, continuous hides
// both edges of the tap. A single button released and pressed again within one frame has released
// set, so it is not continuous and the action reports both edges.
void InputAction::State::evaluate() {
  bool wasHeld = held;
  bool anyHeld = false, anyPressed = false, anyReleased = false, continuous = false;
  glm::vec2 bestVector(0.0f);
  float bestScalar = 0.0f, bestMagnitude = 0.0f;
  for (auto& b : bindings) {
    if (b.kind == BindingKind::Broken) continue;
    Reading r = read(b);
    // A control held through the whole frame keeps the action held whatever the others do.
    continuous = continuous || (b.heldPrev && r.held && !r.released);
    b.heldPrev = r.held;
    anyHeld = anyHeld || r.held;
    anyPressed = anyPressed || r.pressed;
    anyReleased = anyReleased || r.released;
    float magnitude = glm::length(r.vector);
    // Strength is the vector's length, so an axis at -1 beats one at 0.5; on a tie the binding
    // added first wins.
    if (magnitude > bestMagnitude) {
      bestMagnitude = magnitude;
      bestVector = r.vector;
      bestScalar = r.scalar;
    }
  }
  held = anyHeld;
  pressed = !continuous && (anyPressed || (!wasHeld && anyHeld));
  // Comparing with wasHeld catches changes that no binding reports, such as a held composite
  // cancelled by an opposite part added through with().
  released = !continuous && (anyReleased || (wasHeld && !anyHeld));
  vector = bestVector;
  scalar = bestScalar;
}

void InputAction::State::forget() {
  held = pressed = released = false;
  vector = glm::vec2(0.0f);
  scalar = 0.0f;
  // A heldPrev left true would make a composite report a release at the next evaluation, once its
  // controls have been cleared.
  for (auto& b : bindings) b.heldPrev = false;
}

namespace detail {
void evaluateActions() {
  for (auto* s : registry()) s->evaluate();
}
void resetActions() {
  for (auto* s : registry()) s->forget();
  warned().clear();
}
}  // namespace detail

namespace {
std::unique_ptr<InputAction::State> makeState(std::string name, InputAction::Type type) {
  auto s = std::make_unique<InputAction::State>();
  s->name = std::move(name);
  s->type = type;
  registry().push_back(s.get());
  return s;
}
void unregister(InputAction::State* s) {
  // May be null, and then there is no list to edit; s is null for an action that was moved from.
  LiveActions* live = existingAppState<LiveActions>();
  if (!s || !live) return;
  auto& r = live->all;
  r.erase(std::remove(r.begin(), r.end(), s), r.end());
}
}  // namespace

InputAction::InputAction() : state_(makeState("", Type::Button)) {}
InputAction::InputAction(std::string name, Type type) : state_(makeState(std::move(name), type)) {}
InputAction::~InputAction() { unregister(state_.get()); }
InputAction::InputAction(InputAction&& other) noexcept : state_(std::move(other.state_)) {}
InputAction& InputAction::operator=(InputAction&& other) noexcept {
  if (this != &other) {
    // Must precede the assignment, which gives up the old State: a stale registry entry would be
    // dereferenced by the next evaluateActions().
    unregister(state_.get());
    state_ = std::move(other.state_);
  }
  return *this;
}

InputAction& InputAction::addBinding(std::string_view path) {
  // A moved-from action has no State; binding to it starts a new, unnamed Button action.
  if (!state_) state_ = makeState("", Type::Button);
  Binding b;
  if (auto control = resolveControlPath(path)) {
    b.control = *control;
    // Start from the control's current state so a key already held does not count as a press.
    b.heldPrev = read(b).held;
  } else {
    b.kind = BindingKind::Broken;
    warnOnce("path:" + toLowerAscii(path), "Input: binding path '" + std::string(path) + "' of action '" +
                                               state_->name + "' names no control; it never fires");
  }
  state_->bindings.push_back(b);
  return *this;
}

InputAction::CompositeBuilder InputAction::addCompositeBinding(std::string_view kind) {
  if (!state_) state_ = makeState("", Type::Button);
  Binding b;
  std::string k = toLowerAscii(kind);
  if (k == "2dvector" || k == "dpad") b.kind = BindingKind::Vector2;
  else if (k == "1daxis" || k == "axis") b.kind = BindingKind::Axis1;
  else {
    b.kind = BindingKind::Broken;
    warnOnce("composite:" + k, "Input: composite kind '" + std::string(kind) + "' of action '" + state_->name +
                                   "' is unknown; it never fires");
  }
  state_->bindings.push_back(b);
  // Passes an index rather than a reference, because adding later bindings may reallocate the
  // vector.
  return CompositeBuilder(state_.get(), static_cast<int>(state_->bindings.size()) - 1);
}

InputAction::CompositeBuilder& InputAction::CompositeBuilder::with(std::string_view part, std::string_view path) {
  if (!action_ || binding_ < 0 || binding_ >= static_cast<int>(action_->bindings.size())) return *this;
  Binding& b = action_->bindings[binding_];
  if (b.kind == BindingKind::Broken) return *this;
  std::string p = toLowerAscii(part);
  int slot = -1;
  if (b.kind == BindingKind::Vector2) {
    if (p == "up") slot = kUp;
    else if (p == "down") slot = kDown;
    else if (p == "left") slot = kLeft;
    else if (p == "right") slot = kRight;
  } else if (p == "negative") slot = kNegative;
  else if (p == "positive") slot = kPositive;
  if (slot < 0) {
    warnOnce("part:" + p, "Input: composite part '" + std::string(part) + "' of action '" + action_->name +
                              "' is not a part of its composite; ignored");
    return *this;
  }
  auto control = resolveControlPath(path);
  if (!control) {
    warnOnce("path:" + toLowerAscii(path), "Input: binding path '" + std::string(path) + "' of action '" +
                                               action_->name + "' names no control; it never fires");
  }
  b.parts[slot] = control;
  // Recomputed after each part, since a new one can change the sum: with Up already held, adding a
  // held control as Down turns this back to false.
  b.heldPrev = read(b).held;
  return *this;
}

void InputAction::enable() {
  if (state_) state_->enabled = true;
}
void InputAction::disable() {
  if (state_) state_->enabled = false;
}
bool InputAction::enabled() const { return state_ && state_->enabled; }
const std::string& InputAction::name() const { return state_ ? state_->name : kNoName; }
InputAction::Type InputAction::type() const { return state_ ? state_->type : Type::Button; }

// A composite counts once as soon as one part has resolved, so a 2DVector with only Up bound adds
// 1 and one without parts adds 0.
int InputAction::workingBindingCount() const {
  if (!state_) return 0;
  int n = 0;
  for (const auto& b : state_->bindings) {
    if (b.kind == BindingKind::Single) ++n;
    else if (b.kind != BindingKind::Broken &&
             std::any_of(b.parts.begin(), b.parts.end(), [](const auto& p) { return p.has_value(); }))
      ++n;
  }
  return n;
}

// As evaluation goes on while disabled, enabling an action in the middle of a hold makes this true
// at once, without a new press.
bool InputAction::isPressed() const { return enabled() && state_->held; }
bool InputAction::wasPressedThisFrame() const { return enabled() && state_->pressed; }
bool InputAction::wasReleasedThisFrame() const { return enabled() && state_->released; }
float InputAction::readFloat() const { return enabled() ? state_->scalar : 0.0f; }
glm::vec2 InputAction::readVec2() const { return enabled() ? state_->vector : glm::vec2(0.0f); }

}  // namespace eng
