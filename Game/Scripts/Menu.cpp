/*
 * Drives the menu screen: handlers registered by name switch between panels, load the modes scene,
 * open links or quit. On start the stored volumes go to the sound manager's audio sources and then
 * to the sliders. From then on a slider change runs the other way, from slider through the store
 * to the source. The sound manager, its sources and the sliders may all be absent, and the volume
 * code copes with each being null.
 */
#include "Game/Scripts/Menu.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/MenuScreen.h"
#include "Game/Scripts/PhoneServices.h"
#include "Game/Scripts/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/ui/Slider.h"

// Static, so the mark outlives this menu's scene. Start sets it and Modes::Back clears it when it
// uses it.
bool Menu::fromMenu = false;

static const eng::OperationRegistrar<Menu> kMenuOps{
    {"Play", &Menu::Play},         {"Garage", &Menu::Garage},   {"Settings", &Menu::Settings},
    {"SettingsBack", &Menu::SettingsBack}, {"No", &Menu::No},   {"Exit", &Menu::Exit},
    {"Yes", &Menu::Yes},           {"RateUs", &Menu::RateUs},   {"Open_URL", &Menu::Open_URL},
    {"MusicVolume", &Menu::MusicVolume},   {"SoundVolume", &Menu::SoundVolume},
};

namespace {
eng::AudioSource* musicSource() { return SoundManager::Instance ? SoundManager::Instance->musicSource() : nullptr; }
eng::AudioSource* clickSource() { return SoundManager::Instance ? SoundManager::Instance->clickSource() : nullptr; }
}  // namespace

void Menu::Start() {
  MenuScreen::Begin(true);
  fromMenu = true;
  if (SoundManager::Instance) SoundManager::Instance->PlayMenuMusic();
  // A volume never stored (a fresh install) leaves the sound manager's as it is: a missing key is
  // not a muted one. The sliders show what is heard.
  auto& store = eng::Store::global();
  // The order matters: a stored volume reaches the source first, and the source is then read back
  // as what is heard. With no stored value and no source the slider falls back to 1.0. The slider
  // is set without notifying, so filling it does not count as a change by the player.
  auto shown = [&store](const char* key, eng::AudioSource* source, eng::Slider* slider) {
    if (store.hasKey(key) && source) source->setVolume(store.getFloat(key));
    float heard = source ? source->volume() : store.getFloat(key, 1.0f);
    if (slider) slider->setValueWithoutNotify(store.hasKey(key) ? store.getFloat(key) : heard);
  };
  shown(SaveKeys::MusicVolume, musicSource(), musicSlider);
  shown(SaveKeys::SoundVolume, clickSource(), soundSlider);
}

void Menu::Play() {
  eng::App::current().scenes().load("Modes");
  PlayMenuClick();
}

void Menu::Garage() {
  MenuScreen::ShowOnly(Panel, 3);
  PlayMenuClick();
}

void Menu::Settings() {
  MenuScreen::ShowOnly(Panel, 1);
  PlayMenuClick();
}

void Menu::SettingsBack() {
  MenuScreen::ShowOnly(Panel, 0);
  PlayMenuClick();
}

void Menu::No() { SettingsBack(); }

void Menu::Exit() {
  MenuScreen::ShowOnly(Panel, 2);
  PlayMenuClick();
}

void Menu::Yes() { eng::App::current().requestQuit(); }

void Menu::RateUs() {
  PhoneServices::OpenUrl("market://details?id=" + packageName);
  PlayMenuClick();
}

void Menu::Open_URL(const std::string& link) {
  PhoneServices::OpenUrl(link);
  PlayMenuClick();
}

void Menu::MusicVolume() {
  if (!musicSlider) return;
  auto& store = eng::Store::global();
  store.setFloat(SaveKeys::MusicVolume, musicSlider->value());
  // The value is read back from the store, so the slider and the source both follow what was
  // stored.
  float v = store.getFloat(SaveKeys::MusicVolume);
  musicSlider->setValueWithoutNotify(v);
  if (auto* s = musicSource()) s->setVolume(v);
}

void Menu::SoundVolume() {
  if (!soundSlider) return;
  auto& store = eng::Store::global();
  store.setFloat(SaveKeys::SoundVolume, soundSlider->value());
  float v = store.getFloat(SaveKeys::SoundVolume);
  soundSlider->setValueWithoutNotify(v);
  if (auto* s = clickSource()) s->setVolume(v);
}
