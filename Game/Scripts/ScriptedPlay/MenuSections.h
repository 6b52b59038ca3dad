#pragma once
namespace ScriptedPlay {
// The menu canvases ("menu": visiblePanels, texts, widgets, fromMenu) and the phone's clock and
// reachability ("platform": online, utcNow).
void InstallMenuSections();
}
