#pragma once
namespace ScriptedPlay {
// Adds the hero and locomotion sections to the state report.
void InstallHeroSections();
}
