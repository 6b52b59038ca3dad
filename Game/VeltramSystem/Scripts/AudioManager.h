#pragma once
// The game scene's player of short effects: one shared source for one-shots and one for the
// swimming loop. Callers ask by operation name; the clips are set in the scene.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class AudioSource;
}

namespace VeltramSystem {

class AudioManager : public eng::Behaviour {
public:
  static AudioManager* instance;
  eng::Ref<eng::AudioSource> audioSource;
  eng::ClipPtr audioClip_CoinUpdate;
  eng::ClipPtr audioClip_ObjectiveCompleted;
  eng::ClipPtr audioClip_ObjectiveNew;
  eng::ClipPtr audioClip_WoodenDoor;
  eng::ClipPtr audioClip_MetalDoor;
  eng::ClipPtr audioClip_Door_Close;
  eng::ClipPtr audioClip_Grab;
  eng::ClipPtr audioClip_PutOnWeapon;
  eng::ClipPtr audioClip_PutOffWeapon;
  std::vector<eng::ClipPtr> audioClips_Hit;
  std::vector<eng::ClipPtr> audioClips_Whoosh;
  eng::Ref<eng::AudioSource> audioSource_Swimming;
  std::vector<eng::ClipPtr> audioClip_ShieldImpact;
  std::vector<eng::ClipPtr> audioClip_Die;
  std::vector<eng::ClipPtr> audioClip_GetDamage;
  eng::ClipPtr audioClip_Unlock;
  eng::ClipPtr audioClip_ForceLockedDoor;
  std::vector<eng::ClipPtr> audioClip_Speech;
  eng::ClipPtr audioClip_Healing;

  // Publishes itself and listens to the game events it has a sound for (GameEvents.h).
  void Awake() override;

  void Play_Grab();
  void Play_Coin();
  void Play_Door_UnLock();
  void Play_Unlocking();
  void Play_Door_TryOpen();
  void Play_Door_Open(const std::string& material);
  void Play_Door_Close();
  void Play_PutOnWeapon();
  void Play_PutOffWeapon();
  void Play_WeaponWhoosh();
  void Play_BaseballHit();
  void Play_GetDamage();
  void Play_Die();
  void Play_ShieldImpact();
  void Play_Healing();
  void Play_Speech();
  void Play_ObjectiveCompleted();
  void Play_ObjectiveNew();
  void Play_Swimming();
  void Stop_Swimming();

  // Fills every clip field from the synthesised clip library (the scenes use it).
  void AssignDefaultClips();

private:
  void oneShot(const eng::ClipPtr& clip);
  void oneShotRandom(const std::vector<eng::ClipPtr>& clips);
  eng::Sequence whooshLater();
};

}  // namespace VeltramSystem
