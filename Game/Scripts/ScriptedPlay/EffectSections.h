#pragma once
namespace ScriptedPlay {
// Adds the explosions to the `effects` section.
void InstallEffectSections();
}
