/*
 * Fills the settings controls from stored values, then saves and applies what the player changes.
 * Each control is set silently before its listener is added, so opening the panel writes nothing
 * to the store. A control the scene lacks is skipped without affecting the others.
 */
#include "Game/VeltramSystem/Scripts/SettingsScript.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/StoredNumbers.h"
#include "engine/audio/Audio.h"
#include "engine/render/Quality.h"
#include "engine/store/Store.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace VeltramSystem {

void SettingsScript::Start() {
  AddQualityOptions();
  GetMouseSlider();
  GetMusicToggle();
}

void SettingsScript::AddQualityOptions() {
  if (!DropDown_Quality) return;
  auto& store = eng::Store::global();
  // Must be counted before the engine's names are appended. With 2 options of the scene's own,
  // level 3 sits at index 5.
  leading_ = int(DropDown_Quality->options.size());
  DropDown_Quality->addOptions(eng::Quality::names());
  int stored = store.getInt(SaveKeys::QualitySetting, -1);
  if (stored < 0 || stored >= eng::Quality::count()) {
    // Shows the level in force without storing it, so the store still records no valid choice.
    DropDown_Quality->setValueWithoutNotify(leading_ + eng::Quality::currentIndex());
  } else {
    eng::Quality::setLevel(stored);
    DropDown_Quality->setValueWithoutNotify(leading_ + stored);
  }
  DropDown_Quality->refreshShownValue();
  // A local copy lets the listener capture the number and not this component.
  const int leading = leading_;
  DropDown_Quality->onValueChanged.add([leading](int index) {
    int level = index - leading;
    // With 2 leading options, index 1 gives level -1 and is ignored.
    if (level < 0 || level >= eng::Quality::count()) return;
    eng::Store::global().setInt(SaveKeys::QualitySetting, level);
    eng::Store::global().flush();
    eng::Quality::setLevel(level);
  });
}

void SettingsScript::GetMouseSlider() {
  if (!Slider_Mouse) return;
  // Only the slider is set here; unlike quality and volume, sensitivity is not applied to anything
  // at this point.
  Slider_Mouse->setValueWithoutNotify(StoredNumbers::MouseSensitivity(2.0f));
  // Each change is saved as it is made (a flush that changes nothing costs nothing).
  Slider_Mouse->onValueChanged.add([](float v) {
    eng::Store::global().setFloat(SaveKeys::MouseSensivity, v);
    eng::Store::global().flush();
  });
}

void SettingsScript::GetMusicToggle() {
  if (!Slider_SoundFX) return;
  Slider_SoundFX->setValueWithoutNotify(eng::Store::global().getFloat(SaveKeys::Music, 0.0f));
  Slider_SoundFX->onValueChanged.add([](float v) {
    eng::Store::global().setFloat(SaveKeys::Music, v);
    eng::Store::global().flush();
    eng::Audio::setListenerVolume(v);
  });
  // The silent set above does not run the listener, so the starting volume is applied here, read
  // from the slider so that what is heard matches what is shown.
  eng::Audio::setListenerVolume(Slider_SoundFX->value());
}

}  // namespace VeltramSystem
