#pragma once
namespace ScriptedPlay {
// Adds the objective section (the mission manager and the scene events it fired) to the state report.
void InstallObjectiveSections();
}
