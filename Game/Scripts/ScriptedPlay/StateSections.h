#pragma once
// Every section of the state report, installed once before a script runs.
namespace ScriptedPlay {
void InstallStateSections();
}
