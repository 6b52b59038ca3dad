#pragma once
namespace ScriptedPlay {
// Adds the helicopters, airplanes and traffic cars to the `vehicles` section of the state report
// (beside the ground vehicles' entries).
void InstallAirSections();
}
