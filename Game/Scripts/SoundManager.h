#pragma once
// The menu sound service: menu music on its own source, the button click on a second source on
// its first child. The first one created becomes SoundManager::Instance and survives every scene
// change; one created later stays in its scene, unpublished, so music and clicks keep going
// through the first.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class AudioSource;
class Object;
class Scene;
}  // namespace eng

class SoundManager : public eng::Behaviour {
public:
  // Clip names in the game's clip library.
  std::string menu = "menu_music";
  std::string click = "menu_click";
  std::vector<std::string> Game;

  static SoundManager* Instance;

  void Awake() override;

  void PlayClickSound();
  void PlayMenuMusic();
  void PlayGameMusic();
  void StopMusic();

  // The two sources (the menus set their volumes).
  eng::AudioSource* musicSource() const;
  eng::AudioSource* clickSource() const;

  // How many sound managers are alive, and which one this is (1 for the first made in the
  // process, and so on): the state report tells them apart by it.
  static int aliveCount();
  int serial() const { return serial_; }
  ~SoundManager() override;

private:
  static int alive_;
  static int made_;
  int serial_ = 0;
};

// The click of every menu and HUD button: through the published sound manager, if any.
void PlayMenuClick();

// A sound manager object ("SoundManager" with its "ClickSource" child) in `scene`.
eng::Object* CreateSoundManager(eng::Scene& scene);
