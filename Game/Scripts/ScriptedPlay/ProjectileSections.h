#pragma once
namespace ScriptedPlay {
// Adds the `projectiles` section: the aircraft's missiles.
void InstallProjectileSections();
}
