#pragma once
namespace ScriptedPlay {
// Adds the pointer section (the target arrow of this frame) to the state report.
void InstallPointerSections();
}
