/*
 * Turns keyboard, mouse, gamepad and touch widgets into one PlayerInput per frame. The constructor
 * or bind builds a full set of enabled actions, beforeBehaviours samples them into the stored
 * value, and readers get a reference to that value through the scene's system. Buttons and look
 * are gathered the same way in both control schemes; only move and drive depend on whether touch
 * is in use. Sampling starts from a default PlayerInput, so a control whose source is absent reads
 * as zero and not as last frame's value.
 */
#include "Game/VeltramSystem/Scripts/PlayerInputSampler.h"

#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"
#include "Game/VeltramSystem/Scripts/Touchpad.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace VeltramSystem {

namespace {
// A button action bound to a key path and, so that a gamepad plays the whole game, to pad buttons.
eng::InputAction button(const char* name, const std::string& key, std::initializer_list<const char*> more = {}) {
  eng::InputAction a(name, eng::InputAction::Type::Button);
  // An empty key means no keyboard binding: padConfirm and padBack pass one and answer to the
  // gamepad alone.
  if (!key.empty()) a.addBinding(key);
  for (const char* p : more) a.addBinding(p);
  a.enable();
  return a;
}

eng::InputAction value(const char* name, const char* path) {
  eng::InputAction a(name, eng::InputAction::Type::Value);
  a.addBinding(path);
  a.enable();
  return a;
}

// Builds the same kind of path as the literal bindings below, with the key's code name after the
// slash.
std::string keyPath(eng::Key k) { return "<Keyboard>/" + eng::Keyboard::codeName(k); }

PlayerButton read(const eng::InputAction& a) {
  // The order must match the fields of PlayerButton: held, pressed, released.
  return {a.isPressed(), a.wasPressedThisFrame(), a.wasReleasedThisFrame()};
}

// The first finger, else the left mouse button; any finger down holds it.
PlayerButton pointerButton() {
  const eng::Mouse& mouse = eng::Input::mouse();
  // Starts from the mouse and ORs every touch into it, so no touch can clear what the mouse
  // reports. With one finger lifting while another stays down, held and released are both true in
  // that frame.
  PlayerButton b{mouse.isPressed(eng::MouseButton::Left), mouse.wasPressedThisFrame(eng::MouseButton::Left),
                 mouse.wasReleasedThisFrame(eng::MouseButton::Left)};
  for (const auto& t : eng::Input::touchscreen().touches()) {
    // A finger that ended or was cancelled is still in the list for this frame; it counts as a
    // release and not as a hold.
    const bool over = t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
    b.held = b.held || !over;
    b.pressed = b.pressed || t.phase == eng::TouchPhase::Began;
    b.released = b.released || over;
  }
  return b;
}

glm::vec2 pointerTravel() {
  const auto& touches = eng::Input::touchscreen().touches();
  // The emptiness test must come first, since front() on an empty list is undefined. With several
  // fingers down only the first one's travel counts.
  return touches.empty() ? eng::Input::mouse().delta() : touches.front().delta;
}
}  // namespace

// Defined here and only declared in the header, so that whoever includes the header does not need
// the engine's input types.
struct PlayerInputSampler::Actions {
  eng::InputAction interact, weaponDraw, sprint, jump, inventory, horn, map, pause;
  eng::InputAction weapon1, weapon2, weapon3, fire, aim, cameraAngle, padConfirm, padBack;
  eng::InputAction move, mouseLook, stickLook;

  // Only the seven buttons that take a key from `k` can be rebound; escape, 1 to 3, C and WASD are
  // fixed paths. Some pad buttons serve two actions: south is both jump and padConfirm, east both
  // horn and padBack. One press sets both, and the reader chooses the one that fits its situation.
  explicit Actions(const GameplayKeys& k)
      : interact(button("interact", keyPath(k.interact), {"<Gamepad>/buttonWest"})),
        weaponDraw(button("weapondraw", keyPath(k.weaponDraw), {"<Gamepad>/buttonNorth"})),
        sprint(button("sprint", keyPath(k.sprint), {"<Gamepad>/leftStickPress", "<Gamepad>/leftShoulder"})),
        jump(button("jump", keyPath(k.jump), {"<Gamepad>/buttonSouth"})),
        inventory(button("inventory", keyPath(k.inventory), {"<Gamepad>/select"})),
        horn(button("horn", keyPath(k.horn), {"<Gamepad>/buttonEast"})),
        map(button("map", keyPath(k.map), {"<Gamepad>/dpad/up"})),
        pause(button("escape", "<Keyboard>/escape", {"<Gamepad>/start"})),
        weapon1(button("weapon1", "<Keyboard>/1", {"<Gamepad>/dpad/left"})),
        weapon2(button("weapon2", "<Keyboard>/2", {"<Gamepad>/dpad/down"})),
        weapon3(button("weapon3", "<Keyboard>/3", {"<Gamepad>/dpad/right"})),
        fire(button("fire", "<Mouse>/leftButton", {"<Gamepad>/rightTrigger"})),
        aim(button("cameraAim", "<Mouse>/rightButton", {"<Gamepad>/leftTrigger"})),
        cameraAngle(button("cameraAngle", "<Keyboard>/c", {"<Gamepad>/rightStickPress"})),
        padConfirm(button("padConfirm", "", {"<Gamepad>/buttonSouth"})),
        padBack(button("padBack", "", {"<Gamepad>/buttonEast"})),
        move("move", eng::InputAction::Type::Value),
        mouseLook(value("cameraLook", "<Mouse>/delta")),
        stickLook(value("cameraLookPad", "<Gamepad>/rightStick")) {
    // Built by hand because value() takes a single path, while walking needs the stick and the
    // four-key composite in one action. It is enabled once both are bound.
    move.addBinding("<Gamepad>/leftStick");
    move.addCompositeBinding("2DVector")
        .with("Up", "<Keyboard>/w")
        .with("Down", "<Keyboard>/s")
        .with("Left", "<Keyboard>/a")
        .with("Right", "<Keyboard>/d");
    move.enable();
  }
};

// Binds the default keys at once, so actions_ is never null and sample() can dereference it before
// bind is called.
PlayerInputSampler::PlayerInputSampler(eng::Scene&) : actions_(std::make_unique<Actions>(GameplayKeys{})) {}
// Must stay in this file: unique_ptr can delete Actions only where the type is complete.
PlayerInputSampler::~PlayerInputSampler() = default;

PlayerInputSampler& PlayerInputSampler::of(eng::Scene& scene) { return scene.system<PlayerInputSampler>(); }

// The reference points into the sampler, so its contents change at the next beforeBehaviours; copy
// it to compare two frames.
const PlayerInput& PlayerInputSampler::of(const eng::Component& reader) { return of(reader.scene()).input(); }

// Replaces the whole set, fixed bindings included. The stored input keeps its value until the next
// sampling.
void PlayerInputSampler::bind(const GameplayKeys& keys) { actions_ = std::make_unique<Actions>(keys); }

void PlayerInputSampler::beforeBehaviours() { input_ = sample(); }

// Reads without touching the stored input, so calling it between frames does not change what other
// readers see.
PlayerInput PlayerInputSampler::sample() const {
  const Actions& a = *actions_;
  PlayerInput in;
  in.touch = GameManager::IsTouchScheme();
  in.jump = read(a.jump);
  in.sprint = read(a.sprint);
  in.interact = read(a.interact);
  in.weaponDraw = read(a.weaponDraw);
  in.weapon1 = read(a.weapon1);
  in.weapon2 = read(a.weapon2);
  in.weapon3 = read(a.weapon3);
  in.fire = read(a.fire);
  in.aim = read(a.aim);
  in.cameraAngle = read(a.cameraAngle);
  in.horn = read(a.horn);
  in.map = read(a.map);
  in.inventory = read(a.inventory);
  in.pause = read(a.pause);
  in.padConfirm = read(a.padConfirm);
  in.padBack = read(a.padBack);
  in.padConnected = eng::Input::gamepad().connected();
  in.mouseLook = a.mouseLook.readVec2();
  in.stickLook = a.stickLook.readVec2();
  in.zoom = eng::Input::mouse().scroll().y;
  in.pointer = pointerButton();
  in.pointerTravel = pointerTravel();

  if (in.touch) {
    if (const SimpleJoystick* stick = SimpleJoystick::Instance) {
      // Without a joystick this is skipped, leaving move at zero and moveFromStick false; missing
      // pedals likewise leave drive at zero.
      in.move = {stick->HorizontalValue, stick->VerticalValue};
      in.moveFromStick = true;
    }
    if (const MobileInputManager* pedals = MobileInputManager::Instance) in.drive = {pedals->steering, pedals->throttle};
  } else {
    in.move = a.move.readVec2();
    // Vehicles steer with the walking axes here, and moveFromStick stays false although move may
    // come from a pad's stick.
    in.drive = in.move;
  }
  // Each axis is limited separately, so a steering of 1.4 becomes 1 and the throttle is
  // unaffected. Only drive is clamped, not move.
  in.drive = glm::clamp(in.drive, glm::vec2(-1.0f), glm::vec2(1.0f));

  // The touchpad holds the finger's travel times the frame time; back in pixels, the turn per
  // pixel is the same at any frame rate.
  float dt = eng::Time::deltaTime();
  // For example, 12 pixels in a 0.02 s frame are held as 0.24, and 0.24 / 0.02 gives 12 again.
  // When the frame time is zero the division is skipped and touchLook stays zero.
  if (const Touchpad* pad = Touchpad::Instance; pad && dt > 1e-6f) in.touchLook = pad->settledLook() / dt;
  return in;
}

}  // namespace VeltramSystem
