#pragma once
namespace ScriptedPlay {
// Adds the "speech" section: the speech panel's state.
void InstallSpeechSections();
}
