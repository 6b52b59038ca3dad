#pragma once
namespace ScriptedPlay {
// Adds the "cityPoints" section: the positions of the city's spawn and target points.
void InstallCityPointSections();
}
