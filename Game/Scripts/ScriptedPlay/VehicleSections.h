#pragma once
namespace ScriptedPlay {
// Adds the vehicles section to the state report: every car, motorbike and boat by object name.
void InstallVehicleSections();
}  // namespace ScriptedPlay
