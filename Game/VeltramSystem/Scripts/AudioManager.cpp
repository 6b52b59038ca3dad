/*
 * Turns game events and named requests into sounds. Awake publishes the shared instance and
 * subscribes to the events, whose handlers call the same Play_ methods that other code can reach
 * directly or by operation name. Nearly all of these end in oneShot, which skips a missing source
 * or clip, so an unset field means silence. The swimming loop has its own source, so stopping it
 * leaves the one-shots alone.
 */
#include "Game/VeltramSystem/Scripts/AudioManager.h"

#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace VeltramSystem {

AudioManager* AudioManager::instance = nullptr;

// The strings are what callers by name use, so renaming a method must leave its string as it is.
static const eng::OperationRegistrar<AudioManager> kAudioOps{
    {"Play_Grab", &AudioManager::Play_Grab},
    {"Play_Coin", &AudioManager::Play_Coin},
    {"Play_Door_UnLock", &AudioManager::Play_Door_UnLock},
    {"Play_Unlocking", &AudioManager::Play_Unlocking},
    {"Play_Door_TryOpen", &AudioManager::Play_Door_TryOpen},
    {"Play_Door_Open", &AudioManager::Play_Door_Open},
    {"Play_Door_Close", &AudioManager::Play_Door_Close},
    {"Play_PutOnWeapon", &AudioManager::Play_PutOnWeapon},
    {"Play_PutOffWeapon", &AudioManager::Play_PutOffWeapon},
    {"Play_WeaponWhoosh", &AudioManager::Play_WeaponWhoosh},
    {"Play_BaseballHit", &AudioManager::Play_BaseballHit},
    {"Play_GetDamage", &AudioManager::Play_GetDamage},
    {"Play_Die", &AudioManager::Play_Die},
    {"Play_ShieldImpact", &AudioManager::Play_ShieldImpact},
    {"Play_Healing", &AudioManager::Play_Healing},
    {"Play_Speech", &AudioManager::Play_Speech},
    {"Play_ObjectiveCompleted", &AudioManager::Play_ObjectiveCompleted},
    {"Play_ObjectiveNew", &AudioManager::Play_ObjectiveNew},
    {"Play_Swimming", &AudioManager::Play_Swimming},
    {"Stop_Swimming", &AudioManager::Stop_Swimming},
};

void AudioManager::Awake() {
  publishInstance(instance);
  eng::EventHub& events = eng::World::current().events();
  events.subscribe<ItemPickedUp>(*this, [this](const ItemPickedUp& e) {
    // Cash has the coin sound in place of the grab sound; every other pickup shares the grab.
    if (e.item == Pickup::Cash) Play_Coin();
    else Play_Grab();
  });
  events.subscribe<CoinsChanged>(*this, [this](const CoinsChanged&) { Play_Coin(); });
  events.subscribe<HeroHealthChanged>(*this, [this](const HeroHealthChanged& e) {
    // Partial changes of health, up or down, stay silent here; damage is heard through HeroHit
    // below.
    if (e.fullHeal) Play_Healing();
  });
  events.subscribe<HeroHit>(*this, [this](const HeroHit& e) {
    // A killing hit plays the death sound instead of a hurt sound, not both.
    if (e.killed) Play_Die();
    else Play_GetDamage();
  });
  events.subscribe<ObjectiveCompleted>(*this, [this](const ObjectiveCompleted&) { Play_ObjectiveCompleted(); });
}

void AudioManager::oneShot(const eng::ClipPtr& clip) {
  if (auto* s = audioSource.get(); s && clip) s->playOneShot(clip);
}

// An empty list plays nothing.
void AudioManager::oneShotRandom(const std::vector<eng::ClipPtr>& clips) {
  if (clips.empty()) return;
  // Relies on the integer range leaving out its upper end: three clips give index 0, 1 or 2.
  oneShot(clips[size_t(eng::Random::range(0, int(clips.size())))]);
}

void AudioManager::Play_Grab() { oneShot(audioClip_Grab); }
void AudioManager::Play_Coin() { oneShot(audioClip_CoinUpdate); }
void AudioManager::Play_Door_UnLock() { oneShot(audioClip_Unlock); }
// Shares its clip with Play_Door_UnLock, so changing audioClip_Unlock changes both.
void AudioManager::Play_Unlocking() { oneShot(audioClip_Unlock); }
void AudioManager::Play_Door_TryOpen() { oneShot(audioClip_ForceLockedDoor); }
// The material must match exactly, capital letter included; any other text plays nothing.
void AudioManager::Play_Door_Open(const std::string& material) {
  if (material == "Metal") oneShot(audioClip_MetalDoor);
  else if (material == "Wooden") oneShot(audioClip_WoodenDoor);
}
void AudioManager::Play_Door_Close() { oneShot(audioClip_Door_Close); }
void AudioManager::Play_PutOnWeapon() { oneShot(audioClip_PutOnWeapon); }
void AudioManager::Play_PutOffWeapon() { oneShot(audioClip_PutOffWeapon); }
// Returns at once and the sound follows from the sequence. Each call starts its own, so two quick
// calls give two whooshes.
void AudioManager::Play_WeaponWhoosh() { startSequence(whooshLater()); }
void AudioManager::Play_BaseballHit() { oneShotRandom(audioClips_Hit); }
void AudioManager::Play_GetDamage() { oneShotRandom(audioClip_GetDamage); }
void AudioManager::Play_Die() { oneShotRandom(audioClip_Die); }
void AudioManager::Play_ShieldImpact() { oneShotRandom(audioClip_ShieldImpact); }
void AudioManager::Play_Healing() { oneShot(audioClip_Healing); }
void AudioManager::Play_Speech() { oneShotRandom(audioClip_Speech); }
void AudioManager::Play_ObjectiveCompleted() { oneShot(audioClip_ObjectiveCompleted); }
void AudioManager::Play_ObjectiveNew() { oneShot(audioClip_ObjectiveNew); }

eng::Sequence AudioManager::whooshLater() {
  // The clip is chosen after the wait, so a list changed during that half second is used as it
  // then stands.
  co_await eng::Wait(0.5f);
  oneShotRandom(audioClips_Whoosh);
}

void AudioManager::Play_Swimming() {
  auto* s = audioSource_Swimming.get();
  // Callers may ask repeatedly while the hero swims: a loop already running is left alone rather
  // than restarted from its beginning.
  if (!s || s->isPlaying()) return;
  s->setLoop(true);
  s->play();
}

void AudioManager::Stop_Swimming() {
  auto* s = audioSource_Swimming.get();
  if (s && s->isPlaying()) s->stop();
}

// Overwrites whatever clips were set before, so custom ones have to be assigned after this call.
// The two audio sources are not touched and must be set separately.
void AudioManager::AssignDefaultClips() {
  auto& lib = eng::ClipLibrary::global();
  auto clip = [&](const char* name) { return lib.get(name); };
  audioClip_CoinUpdate = clip("coin");
  audioClip_ObjectiveCompleted = clip("objective_done");
  // New and completed objectives share one clip, as do the bat hit and the shield impact below.
  audioClip_ObjectiveNew = clip("objective_done");
  audioClip_WoodenDoor = clip("door_open_wood");
  audioClip_MetalDoor = clip("door_open_metal");
  audioClip_Door_Close = clip("door_close");
  audioClip_Grab = clip("pickup");
  audioClip_PutOnWeapon = clip("weapon_draw");
  audioClip_PutOffWeapon = clip("weapon_holster");
  // Lists are replaced, not added to, so calling this again does not pile up duplicates.
  audioClips_Hit = {clip("bat_hit")};
  audioClips_Whoosh = {clip("bat_whoosh"), clip("bat_whoosh_2")};
  audioClip_ShieldImpact = {clip("bat_hit")};
  audioClip_Die = {clip("death_1"), clip("death_2")};
  audioClip_GetDamage = {clip("hurt_1"), clip("hurt_2"), clip("hurt_3")};
  audioClip_Unlock = clip("door_unlock");
  audioClip_ForceLockedDoor = clip("door_rattle");
  audioClip_Speech = {clip("speech")};
  audioClip_Healing = clip("heal");
  // Names that have no clip leave null entries; drop them so random picks never hit one.
  for (auto* list : {&audioClips_Hit, &audioClips_Whoosh, &audioClip_ShieldImpact, &audioClip_Die, &audioClip_GetDamage,
                     &audioClip_Speech})
    std::erase(*list, nullptr);
}

}  // namespace VeltramSystem
