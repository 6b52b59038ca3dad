#pragma once
namespace ScriptedPlay {
// "materials": the main texture of every shared material asset (GangsterMat carries the skin).
void InstallMaterialSections();
}
