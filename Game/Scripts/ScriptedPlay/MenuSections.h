#pragma once
namespace ScriptedPlay {
// The menu canvases ("menu": visiblePanels, texts, widgets, fromMenu).
void InstallMenuSections();
}
