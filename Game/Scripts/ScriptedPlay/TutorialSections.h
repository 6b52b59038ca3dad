#pragma once
namespace ScriptedPlay {
// Adds the tutorial section to the state report: whether it exists and its buttons in order.
void InstallTutorialSections();
}
