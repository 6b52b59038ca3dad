#pragma once
namespace ScriptedPlay {
// Adds the inventory, weapons, items, joystick, touchpad and mobileInput sections to the state
// report, and the visible weapon model to hero.weapon (install after the hero sections).
void InstallItemSections();
}
