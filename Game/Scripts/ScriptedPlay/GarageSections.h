#pragma once
namespace ScriptedPlay {
// "garage": skin prices, the selected skin and the turntable (difX, direction, yaw).
void InstallGarageSections();
}
