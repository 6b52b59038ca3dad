#pragma once
// What the player asks of the game in one frame, as one value: the move and look axes and every
// gameplay button, already mapped from the keyboard and mouse, the gamepad, the on-screen joystick
// and touchpad and the vehicle pedals. PlayerInputSampler fills it once at the start of each frame;
// the hero, the vehicles, the camera and the HUD read it and never the devices themselves, so
// every reader of a frame sees the same controls.
#include <glm/glm.hpp>

namespace VeltramSystem {

// A button over the frame: held now, went down this frame, came up this frame.
struct PlayerButton {
  bool held = false;
  bool pressed = false;
  bool released = false;
};

struct PlayerInput {
  // The scene is played with the touch controls (the joystick, touchpad and pedals below).
  bool touch = false;

  // Walking and flying, x right and y forward, each -1..1: on touch the on-screen joystick,
  // otherwise the WASD composite or the gamepad's left stick.
  glm::vec2 move{0.0f};
  // Whether `move` came from a joystick that is there (touch without a joystick moves nothing,
  // and the aircraft then keep the axes they had).
  bool moveFromStick = false;
  // Cars, the motorbike and the boat: x steering -1 left .. +1 right, y throttle +1 forward ..
  // -1 reverse, clamped to -1..1. On touch the pedals and steering buttons, otherwise `move`.
  glm::vec2 drive{0.0f};

  // Looking. Mouse: pixels moved this frame. Pad: the right stick, -1..1. Touch: pixels the
  // finger moved on the touchpad this frame (the pad's glide after release included).
  glm::vec2 mouseLook{0.0f};
  glm::vec2 stickLook{0.0f};
  glm::vec2 touchLook{0.0f};
  // Mouse wheel notches this frame (positive away from the player).
  float zoom = 0.0f;

  PlayerButton jump;        // Space / pad south; the motorbike's hand brake, an aircraft's climb
  PlayerButton sprint;      // Left Shift / left stick press or left shoulder; an aircraft's descent
  PlayerButton interact;    // E / pad west; also leaves a vehicle
  PlayerButton weaponDraw;  // Q / pad north
  PlayerButton weapon1;     // 1 / d-pad left: the bat
  PlayerButton weapon2;     // 2 / d-pad down: the pistol
  PlayerButton weapon3;     // 3 / d-pad right: the Uzi
  PlayerButton fire;        // left mouse button / pad right trigger: the attack, in an aircraft its missiles
  PlayerButton aim;         // right mouse button / pad left trigger
  PlayerButton cameraAngle; // C / right stick press: the next viewpoint
  PlayerButton horn;        // H / pad east
  PlayerButton map;         // M / d-pad up
  PlayerButton inventory;   // I / select
  PlayerButton pause;       // Escape / start
  // The pad's own answers where there is no pointer (the game-over card): A / south, B / east.
  PlayerButton padConfirm;
  PlayerButton padBack;
  bool padConnected = false;

  // A drag on the scene itself (the garage's turntable): the first finger, else the left mouse
  // button, and its travel this frame in pixels. Touch or not, whichever the player uses.
  PlayerButton pointer;
  glm::vec2 pointerTravel{0.0f};

  // Whether any look input came this frame (mouse, right stick or touchpad).
  bool looking() const {
    return mouseLook != glm::vec2(0.0f) || stickLook != glm::vec2(0.0f) || touchLook != glm::vec2(0.0f);
  }
};

}  // namespace VeltramSystem
