#pragma once
namespace ScriptedPlay {
// Adds the hud and camera sections to the state report.
void InstallHudSections();
}
