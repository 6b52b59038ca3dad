#pragma once
// The hero's weapons as the scenes set them: the bat (damage 20), the pistol (12 rounds, one shot
// per 0.2 s, damage 10) and the Uzi (30 rounds, 0.1 s, damage 8), held at the right hip under
// "WeaponHolder", hidden until drawn; the bullet and muzzle-flash templates; the attack button's
// pictures; and the bat's three swings in the hero's animation graph, whose impact calls
// DamageByBaseBall.
#include <string>

#include "engine/core/Template.h"

namespace eng {
class AnimatorController;
class Object;
}  // namespace eng

namespace Scenes {

struct GunSettings {
  int capacity = 12;
  int currentAmmo = 12;
  float firingRate = 0.2f;
  int damagePower = 10;
};
inline constexpr GunSettings kPistolSettings{12, 12, 0.2f, 10};
inline constexpr GunSettings kUziSettings{30, 30, 0.1f, 8};
inline constexpr int kBatDamage = 20;

// Gives `hero` its weapon models and links the HUD's attack button when `hudRoot` is given.
// Calling it again on a hero that has them changes nothing.
void AttachHeroGuns(eng::Object& hero, eng::Object* hudRoot);

// A hero or enemy bullet: one small sphere on its centre of mass (swept, so 150 m/s bullets
// cannot pass through people), no gravity, a tracer look, removed after 3 s if it hits nothing.
const eng::Template& BulletTemplate();
// A short burst of blood where a bullet struck, removed after a second.
const eng::Template& BloodTemplate();

// Adds the bat's swings Hit1, Hit2, Hit3 on the hero graph's upper-body layer, each sending
// DamageByBaseBall at its impact. Adding them twice changes nothing.
void AddBatSwings(eng::AnimatorController& controller);

}  // namespace Scenes
