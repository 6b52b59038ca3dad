/*
 * Fills the profile card once, at start, from the stored values; widgets and lists that are not
 * set are skipped.
 */
#include "Game/Scripts/ShowProfile.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/MenuScreen.h"
#include "engine/core/Object.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using MenuScreen::ClampIndex;

void ShowProfile::Start() {
  auto& s = eng::Store::global();
  if (_name) {
    // A name is shown as typed: "<size=500>" is a name, not markup.
    _name->richText = false;
    _name->setText(s.getString(SaveKeys::Name));
  }
  if (age) age->setText(std::to_string(s.getInt(SaveKeys::Age)));
  // The empty check comes first because an empty list has no index to clamp to. Only the chosen
  // mark is switched on, so the others must already be inactive.
  if (!gender.empty())
    if (eng::Object* g = gender[size_t(ClampIndex(s.getInt(SaveKeys::Gender), int(gender.size())))]) g->setActive(true);
  if (AvatarBox && !Avatar.empty()) AvatarBox->sprite = Avatar[size_t(ClampIndex(s.getInt(SaveKeys::Avatar), int(Avatar.size())))];
  if (CountryBox && !Country.empty())
    CountryBox->sprite = Country[size_t(ClampIndex(s.getInt(SaveKeys::Country), int(Country.size())))];
}
