#include "Game/VeltramSystem/Scripts/SettingsScript.h"

#include "Game/VeltramSystem/Scripts/SaveKeys.h"
#include "engine/render/Quality.h"
#include "engine/store/Store.h"
#include "engine/ui/Dropdown.h"

namespace VeltramSystem {

void SettingsScript::Start() { AddQualityOptions(); }

void SettingsScript::AddQualityOptions() {
  eng::Dropdown* dropdown = DropDown_Quality.get();
  if (!dropdown) return;
  // Options already in the drop-down stay in front; the stored index addresses the whole list.
  dropdown->addOptions(eng::Quality::names());
  int stored = eng::Store::global().getInt(SaveKeys::QualitySetting, -1);
  if (stored < 0) {
    // No choice yet: show the engine's level and change nothing.
    dropdown->setValueWithoutNotify(eng::Quality::currentIndex());
  } else {
    eng::Quality::setLevel(stored);
    dropdown->setValueWithoutNotify(stored);
  }
  dropdown->refreshShownValue();
  dropdown->onValueChanged.add([](int index) {
    eng::Store::global().setInt(SaveKeys::QualitySetting, index);
    eng::Quality::setLevel(index);
  });
}

}  // namespace VeltramSystem
