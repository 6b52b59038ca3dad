#pragma once
// The on-screen arrow that leads to the current objective: beside the target while it is on
// screen, at the screen edge pointing out towards it while it is off screen or behind the
// camera. The mission manager switches it on with a target and off again. It draws in the 2D
// overlay (PointerOverlay); every coordinate here is pixels from the top left, y down.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class Object;
class Texture;
}  // namespace eng

namespace VeltramSystem {

class TargetPointer : public eng::Behaviour {
public:
  static TargetPointer* Instance;

  std::shared_ptr<eng::Texture> arrow;  // points right in the picture
  float size = 30.0f;
  eng::Ref<eng::Object> PointedTarget;
  bool hoverOnScreen = true;
  float distanceAbove = 20.0f;
  float blindSpot = 0.5f;  // kept for the scenes; the arrow does not use it
  float hoverAngle = 270.0f;
  float halfSize = 15.0f;

  enum class Mode { None, OnScreen, OffScreen };
  // One frame of the arrow: where the anchor is and how the arrow is drawn.
  struct Frame {
    Mode mode = Mode::None;
    glm::vec2 anchor{0.0f};  // px, py
    glm::vec2 pivot{0.0f};
    float angle = 0.0f;      // degrees, clockwise on screen
    glm::vec2 topLeft{0.0f}; // of the square the arrow is drawn in (side `size`)
    bool drawn() const { return mode != Mode::None; }
  };

  // Screen direction from the first point to the second, degrees clockwise from +x, in (-90, 270).
  static float CalculateAngle(float x1, float y1, float x2, float y2);
  // The point on the screen's edge band (`halfSize` in) in the direction of (x, y) from the
  // centre, for a screen of w x h pixels. The centre itself has no direction: it comes back as is.
  static glm::vec2 ProjectToEdge(float x, float y, int w, int h, float halfSize);
  glm::vec2 ProjectToEdge(float x2, float y2) const;

  // The arrow for this frame on a `w` x `h` view (the camera's pixels); Mode::None when nothing
  // is drawn (switched off, no camera or target, the big map open, hovering off).
  Frame Compute() const;
  // The camera the arrow projects through: the map manager's player camera.
  eng::Camera* cam() const;

  void Awake() override;

private:
  mutable int lastW_ = 0, lastH_ = 0;
};

}  // namespace VeltramSystem
