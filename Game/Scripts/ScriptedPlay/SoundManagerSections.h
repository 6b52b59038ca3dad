#pragma once
namespace ScriptedPlay {
// "soundManager": how many are alive, which one is published, and its two sources.
void InstallSoundManagerSections();
}
