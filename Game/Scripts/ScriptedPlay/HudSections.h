#pragma once
namespace ScriptedPlay {
// Adds the hud and camera sections to the state report, and the ad requests the game made
// ("ads": {"requests"}) until the ad manager reports its own.
void InstallHudSections();
}
