#pragma once
namespace ScriptedPlay {
// Adds the "characters" section: every melee enemy, shooter and civilian by object name (gone
// ones as exists false).
void InstallCharacterSections();
}
