/*
 * Keeps the extra settings in the global store and hands them out in a usable form, with a panel
 * that edits them. The free functions read the store on each call, so a change made through the
 * panel is seen by the next reader without any notice being sent. The panel listens for one row at
 * a time: Listen marks the row, Update waits for a key, and Remap writes the result. A counter in
 * the app state tells other menus that a key is being captured.
 */
#include "Game/Scripts/ExtraSettings.h"

#include <algorithm>
#include <cmath>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/SoundManager.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/GameplayKeys.h"
#include "engine/core/AppState.h"
#include "engine/core/Operations.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Quality.h"
#include "engine/store/Store.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace ExtraSettings {

namespace {
eng::Store& store() { return eng::Store::global(); }
// A NaN or infinite value becomes the default, since clamping cannot repair NaN. Finite values go
// to the nearest limit: a stored dead zone of 0.9 is read as 0.5.
float clampedFloat(const char* key, float def, float lo, float hi) {
  float v = store().getFloat(key, def);
  return std::isfinite(v) ? std::clamp(v, lo, hi) : def;
}
}  // namespace

// Checked both when a key is stored and when it is read back, so a reserved key found in the store
// is ignored too. The digit test relies on Digit1 to Digit3 being consecutive in the enum.
bool Assignable(eng::Key k) {
  return !(k == eng::Key::Escape || k == eng::Key::Enter || k == eng::Key::None || k == eng::Key::Count ||
           (k >= eng::Key::Digit1 && k <= eng::Key::Digit3));
}

const std::vector<std::string>& Actions() {
  static const std::vector<std::string> a = {"Interact", "WeaponDraw", "Sprint", "Jump", "Inventory", "Horn", "Map"};
  return a;
}

// Reads a freshly built GameplayKeys, so the defaults live in one place; an unknown action gives
// None.
eng::Key DefaultKey(const std::string& action) {
  const VeltramSystem::GameplayKeys defaults;
  if (action == "Interact") return defaults.interact;
  if (action == "WeaponDraw") return defaults.weaponDraw;
  if (action == "Sprint") return defaults.sprint;
  if (action == "Jump") return defaults.jump;
  if (action == "Inventory") return defaults.inventory;
  if (action == "Horn") return defaults.horn;
  if (action == "Map") return defaults.map;
  return eng::Key::None;
}

eng::Key KeyFor(const std::string& action, eng::Key fallback) {
  std::string name = store().getString(SaveKeys::KeyBinding(action));
  if (name.empty()) return fallback;
  eng::Key k = eng::Keyboard::keyIdFromName(name);
  return Assignable(k) ? k : fallback;
}

// `current` must be the key the action holds before the call, because it is handed to whichever
// action loses `key`. If Jump has J and Sprint has K, Remap("Jump", K, J) first stores J for
// Sprint and then K for Jump. A key that is not assignable changes nothing.
void Remap(const std::string& action, eng::Key key, eng::Key current) {
  if (!Assignable(key)) return;
  for (const auto& other : Actions())
    if (other != action && KeyFor(other, DefaultKey(other)) == key)
      store().setString(SaveKeys::KeyBinding(other), std::string(eng::Keyboard::codeName(current)));
  store().setString(SaveKeys::KeyBinding(action), std::string(eng::Keyboard::codeName(key)));
  store().flush();
}

// Deletes the entries instead of writing the defaults, so KeyFor returns its caller's fallback
// again.
void ResetKeys() {
  for (const auto& a : Actions()) store().deleteKey(SaveKeys::KeyBinding(a));
  store().flush();
}

// Each field is its own fallback, so an action without a usable stored key keeps what the manager
// already had.
void ApplyKeyBindings(VeltramSystem::GameManager& gm) {
  gm.Keycode_Interact = KeyFor("Interact", gm.Keycode_Interact);
  gm.Keycode_WeaponDraw = KeyFor("WeaponDraw", gm.Keycode_WeaponDraw);
  gm.Keycode_Sprint = KeyFor("Sprint", gm.Keycode_Sprint);
  gm.Keycode_Jump = KeyFor("Jump", gm.Keycode_Jump);
  gm.Keycode_Inventory = KeyFor("Inventory", gm.Keycode_Inventory);
  gm.Keycode_Horn = KeyFor("Horn", gm.Keycode_Horn);
  gm.Keycode_Map = KeyFor("Map", gm.Keycode_Map);
}

float PadLookSensitivity() { return clampedFloat(SaveKeys::PadLookSensitivity, 1.0f, 0.2f, 3.0f); }
float PadDeadZone() { return clampedFloat(SaveKeys::PadDeadZone, 0.15f, 0.0f, 0.5f); }
float RenderScale() { return clampedFloat(SaveKeys::RenderScale, 1.0f, 0.5f, 1.0f); }
bool CameraFollowsVehicles() { return store().getInt(SaveKeys::CameraFollowsVehicles, 1) != 0; }
void SetCameraFollowsVehicles(bool on) { store().setInt(SaveKeys::CameraFollowsVehicles, on ? 1 : 0); }
void ApplyRenderScale() { eng::Quality::setResolutionMultiplier(RenderScale()); }

// With a dead zone of 0.15, a length of 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5, in the same
// direction. Sensitivity is applied after the cap at 1, so the result can be as long as 3.
glm::vec2 ShapeStick(glm::vec2 stick) {
  float len = glm::length(stick);
  float dz = PadDeadZone();
  // Written as a negation so that a NaN length also gives zero. It also keeps a zero length away
  // from the division below.
  if (!(len > dz)) return glm::vec2(0.0f);
  float rescaled = std::min(1.0f, (len - dz) / (1.0f - dz));
  return stick / len * rescaled * PadLookSensitivity();
}

}  // namespace ExtraSettings

namespace {
// How many settings rows wait for a key in this app.
struct KeyCapture {
  int listening = 0;
};
}  // namespace

// Looks the counter up without creating it; before any row has listened there is none, and the
// answer is false.
bool ExtraSettingsPanel::capturingKeys() {
  const KeyCapture* c = eng::existingAppState<KeyCapture>();
  return c && c->listening > 0;
}

static const eng::OperationRegistrar<ExtraSettingsPanel> kExtraSettingsOps{
    {"Listen", &ExtraSettingsPanel::Listen},
    {"ResetKeys", &ExtraSettingsPanel::ResetKeys},
    {"ToggleCameraFollow", &ExtraSettingsPanel::ToggleCameraFollow}};

void ExtraSettingsPanel::Start() {
  auto& store = eng::Store::global();
  auto bind = [&store](eng::Slider* s, const char* key, float value) {
    if (!s) return;
    // Set before the handler is added and without notifying, so opening the page does not write
    // the clamped value back to the store.
    s->setValueWithoutNotify(value);
    // Saved as the player sets it (a flush that changes nothing costs nothing).
    s->onValueChanged.add([&store, key](float v) {
      store.setFloat(key, v);
      store.flush();
    });
  };
  bind(Slider_PadLook, SaveKeys::PadLookSensitivity, ExtraSettings::PadLookSensitivity());
  bind(Slider_DeadZone, SaveKeys::PadDeadZone, ExtraSettings::PadDeadZone());
  bind(Slider_RenderScale, SaveKeys::RenderScale, ExtraSettings::RenderScale());
  // ApplyRenderScale reads the store, so this handler is added after the one in bind that saves
  // the new value.
  if (Slider_RenderScale) Slider_RenderScale->onValueChanged.add([](float) { ExtraSettings::ApplyRenderScale(); });
  refresh();
}

void ExtraSettingsPanel::ToggleCameraFollow() {
  ExtraSettings::SetCameraFollowsVehicles(!ExtraSettings::CameraFollowsVehicles());
  refresh();
  PlayMenuClick();
}

void ExtraSettingsPanel::refresh() {
  if (cameraFollowText) cameraFollowText->setText(ExtraSettings::CameraFollowsVehicles() ? "ON" : "OFF");
  for (int i = 0; i < int(rows.size()); ++i) {
    const Row& r = rows[size_t(i)];
    if (!r.keyText) continue;
    r.keyText->setText(i == listening_ ? "PRESS A KEY"
                                       : std::string(eng::Keyboard::displayName(
                                             ExtraSettings::KeyFor(r.action, ExtraSettings::DefaultKey(r.action)))));
  }
}

// The shared counter moves only between idle and listening. Going from row 2 to row 4 leaves it
// alone, and stopping twice takes off only one, so this panel never counts more than once.
void ExtraSettingsPanel::setListening(int row) {
  bool was = listening_ >= 0, now = row >= 0;
  listening_ = row;
  if (was != now)
    if (KeyCapture* c = now ? &eng::appState<KeyCapture>() : eng::existingAppState<KeyCapture>())
      c->listening += now ? 1 : -1;
  listenFrame_ = eng::Time::frameCount();
  refresh();
}

// A panel hidden while waiting must give up its count, or capturingKeys would stay true and keep
// the other menus' keys off.
void ExtraSettingsPanel::OnDisable() { setListening(-1); }

// A row outside the list cancels any wait in progress.
void ExtraSettingsPanel::Listen(int row) {
  setListening(row >= 0 && row < int(rows.size()) ? row : -1);
  PlayMenuClick();
}

void ExtraSettingsPanel::ResetKeys() {
  ExtraSettings::ResetKeys();
  setListening(-1);
  PlayMenuClick();
}

// The answer is any key the keyboard has, not a gameplay control: read from the keyboard itself,
// as the menus read their own keys (the player input maps only the game's bindings).
void ExtraSettingsPanel::Update() {
  // The key that started listening (Enter on a focused row) is not the answer.
  if (listening_ < 0 || eng::Time::frameCount() == listenFrame_) return;
  auto& kb = eng::Input::keyboard();
  // Handled before the search because Escape is not assignable: the loop would skip it and the row
  // would go on waiting.
  if (kb.wasPressedThisFrame(eng::Key::Escape)) {
    setListening(-1);
    return;
  }
  // Keys that cannot be assigned are passed over and the row keeps listening. If several keys go
  // down in one frame, the one lowest in the enum wins.
  for (int k = 1; k < int(eng::Key::Count); ++k) {
    auto key = eng::Key(k);
    if (!kb.wasPressedThisFrame(key) || !ExtraSettings::Assignable(key)) continue;
    const std::string& action = rows[size_t(listening_)].action;
    ExtraSettings::Remap(action, key, ExtraSettings::KeyFor(action, ExtraSettings::DefaultKey(action)));
    setListening(-1);
    return;
  }
}
