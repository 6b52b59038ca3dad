#pragma once
#include "Game/Scripts/ScriptedPlay/StateReport.h"

namespace eng {
class Object;
}

namespace ScriptedPlay {
// The shown panels, texts and widgets under a canvas, as the hud and menu sections report them.
void DescribeCanvas(eng::Object& root, Json& visible, Json& texts, Json& widgets);

// Adds the hud and camera sections to the state report.
void InstallHudSections();
}
