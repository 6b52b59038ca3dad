#pragma once
// A named set of bindings polled once per frame: pressed / released this frame, held, or read as
// a value. Evaluated in Input::update(), so every poll in a frame agrees; an action created
// during a frame answers from the next update() on. A disabled action reads zero and false.
//
//   InputAction move("move", InputAction::Type::Value);
//   move.addBinding("<Gamepad>/leftStick");
//   move.addCompositeBinding("2DVector").with("Up", "<Keyboard>/w").with("Down", "<Keyboard>/s")
//       .with("Left", "<Keyboard>/a").with("Right", "<Keyboard>/d");
//   move.enable();
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace eng {

class InputAction {
public:
  // Button and Value answer the same queries; the type records the intent of the action.
  enum class Type { Button, Value };
  // Opaque evaluation state (kept on the heap so moving an action keeps it registered).
  struct State;

  // Adds the parts of a composite binding. Use it right away (it points into the action).
  class CompositeBuilder {
  public:
    // Part names match case-insensitively: 2DVector (alias Dpad) has Up, Down, Left, Right;
    // 1DAxis has Negative, Positive. An unknown part or path is logged once and ignored.
    CompositeBuilder& with(std::string_view part, std::string_view path);

  private:
    friend class InputAction;
    CompositeBuilder(State* action, int binding) : action_(action), binding_(binding) {}
    State* action_;
    int binding_;
  };

  InputAction();
  explicit InputAction(std::string name, Type type = Type::Button);
  ~InputAction();
  InputAction(InputAction&& other) noexcept;
  InputAction& operator=(InputAction&& other) noexcept;
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  // A path that names no control is logged once (per path) and never fires.
  InputAction& addBinding(std::string_view path);
  // Kinds: "2DVector" (alias "Dpad"), "1DAxis". An unknown kind is logged once and never fires.
  CompositeBuilder addCompositeBinding(std::string_view kind);

  void enable();
  void disable();
  bool enabled() const;
  const std::string& name() const;
  Type type() const;
  // Bindings that resolved to a control (composites count once).
  int workingBindingCount() const;

  bool isPressed() const;
  bool wasPressedThisFrame() const;
  bool wasReleasedThisFrame() const;
  // The value of the binding with the largest magnitude. Scalars read as (v, 0) in readVec2();
  // vectors read as their length in readFloat().
  float readFloat() const;
  glm::vec2 readVec2() const;
  template <class T>
  T readValue() const;

private:
  std::unique_ptr<State> state_;
};

template <>
inline float InputAction::readValue<float>() const { return readFloat(); }
template <>
inline glm::vec2 InputAction::readValue<glm::vec2>() const { return readVec2(); }

}  // namespace eng
