#pragma once
namespace ScriptedPlay {
// Adds the ads, consent, remoteConfig and platform sections to the state report: the simulated
// services as the game sees them.
void InstallAdsSections();
}
