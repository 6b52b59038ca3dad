#pragma once
namespace ScriptedPlay {
// Adds the "characters" section: every melee enemy, shooter and civilian by object name (gone
// ones as exists false), and effects.blood: the blood of hits on people since the last report.
void InstallCharacterSections();
}
