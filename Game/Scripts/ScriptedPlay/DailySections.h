#pragma once
namespace ScriptedPlay {
// "daily": the next day to be paid, whether a reward is claimable, the amounts and each tile.
void InstallDailySections();
}
