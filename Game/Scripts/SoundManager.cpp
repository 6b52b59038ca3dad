/*
 * Plays menu music, game music and clicks through audio sources that are looked up again on each
 * call, so a missing source makes the call do nothing. The first manager to wake publishes itself,
 * and PlayMenuClick goes through that one. The plain counters tell managers apart and are not tied
 * to publishing.
 */
#include "Game/Scripts/SoundManager.h"

#include "Game/SaveKeys/SaveKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"

SoundManager* SoundManager::Instance = nullptr;
int SoundManager::alive_ = 0;
int SoundManager::made_ = 0;

static const eng::OperationRegistrar<SoundManager> kSoundManagerOps{
    {"PlayClickSound", &SoundManager::PlayClickSound},
    {"PlayMenuMusic", &SoundManager::PlayMenuMusic},
    {"PlayGameMusic", &SoundManager::PlayGameMusic},
    {"StopMusic", &SoundManager::StopMusic},
};

void SoundManager::Awake() {
  ++alive_;
  // `made_` only grows, so a serial is not reused after its manager is gone, unlike the alive
  // count.
  serial_ = ++made_;
  if (!Instance) {
    publishInstance(Instance);
    object().dontDestroyOnLoad();
  }
  auto& store = eng::Store::global();
  // The default volume is written only when no value is stored, so a player's own setting, even 0,
  // is kept.
  if (!store.hasKey(SaveKeys::Music)) store.setFloat(SaveKeys::Music, 0.5f);
}

SoundManager::~SoundManager() {
  if (alive_ > 0) --alive_;
}

int SoundManager::aliveCount() { return alive_; }

eng::AudioSource* SoundManager::musicSource() const { return getComponent<eng::AudioSource>(); }

eng::AudioSource* SoundManager::clickSource() const {
  // The click source is found by position, so it must stay on the first child.
  eng::Object* first = object().childCount() > 0 ? object().child(0) : nullptr;
  return first ? first->getComponent<eng::AudioSource>() : nullptr;
}

void SoundManager::PlayClickSound() {
  if (eng::AudioSource* s = clickSource()) {
    s->setClip(std::string_view(click));
    s->play();
  }
}

void SoundManager::PlayMenuMusic() {
  if (eng::AudioSource* s = musicSource()) {
    s->setClip(std::string_view(menu));
    s->play();
  }
}

void SoundManager::PlayGameMusic() {
  eng::AudioSource* s = musicSource();
  if (!s || Game.empty()) return;
  s->setClip(std::string_view(Game[size_t(eng::Random::range(0, int(Game.size())))]));
  s->play();
}

void SoundManager::StopMusic() {
  if (eng::AudioSource* s = musicSource()) s->stop();
}

void PlayMenuClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
}

eng::Object* CreateSoundManager(eng::Scene& scene) {
  eng::Object* o = scene.createObject("SoundManager");
  auto* music = o->addComponent<eng::AudioSource>();
  music->setLoop(true);
  music->setPlayOnAwake(false);
  music->setLabel("menu");
  eng::Object* c = scene.createObject("ClickSource", o);
  auto* click = c->addComponent<eng::AudioSource>();
  click->setPlayOnAwake(false);
  click->setLabel("click");
  // Added last, when both sources and the child are already in place for it to find.
  o->addComponent<SoundManager>();
  return o;
}
