#pragma once
namespace ScriptedPlay {
// Adds the clock (day-night manager) and weather sections to the state report.
void InstallClockSections();
}
