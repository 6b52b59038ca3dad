#pragma once
// Recipes of the game's clips, one function per sound (shared by GameClips.cpp).
#include "engine/audio/Synth.h"

namespace Clips::recipes {

using eng::synth::Buffer;

// People and pick-ups.
Buffer footstep(int variant);
Buffer swim();
Buffer hurt(int variant);
Buffer death(int variant);
Buffer heal();
Buffer coin();
Buffer pickup();
// Voices of the city's people (VoiceClips.cpp).
Buffer voiceAlert(int variant);
Buffer voiceTalk(int variant);
Buffer voiceLong();
// Doors.
Buffer doorUnlock();
Buffer doorRattle();
Buffer doorOpenWood();
Buffer doorOpenMetal();
Buffer doorClose();
// Weapons.
Buffer batWhoosh(int variant);
Buffer batHit();
Buffer weaponDraw();
Buffer weaponHolster();
Buffer gunshotPistol();
Buffer gunshotUzi();
Buffer dryClick();
Buffer reload();
// Vehicles and the world.
Buffer engineCar();
Buffer engineBike();
Buffer engineBoat();
Buffer engineHeli();
Buffer enginePlane();
Buffer engineJetStart();
Buffer horn();
Buffer missile();
Buffer explosion();
Buffer splash();
Buffer rain();
// Interface and music.
Buffer objectiveDone();
Buffer menuClick();
Buffer menuMusic();

}  // namespace Clips::recipes
