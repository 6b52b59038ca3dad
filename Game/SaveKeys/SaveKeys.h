#pragma once
// Every key of the persistent store, in one place for every subsystem. Types and absent values:
// ints unless noted; a missing key reads as the default given by each reader.
#include <string>

namespace SaveKeys {

// Progress and profile.
inline constexpr const char* Coin = "Coin";
inline constexpr const char* Name = "Name";          // string
inline constexpr const char* Age = "Age";
inline constexpr const char* Gender = "Gender";
inline constexpr const char* Avatar = "Avatar";
inline constexpr const char* Country = "Country";
inline constexpr const char* MySkin = "MySkin";
inline constexpr const char* Objective = "Objective";
inline constexpr const char* Weather = "Weather";    // 0 sunrise, 1 sunset, 2 running + rain, 3 running
inline constexpr const char* Mode = "Mode";
inline constexpr const char* Day = "Day";
inline constexpr const char* Tutorial = "Tutorial";
// "Skin_" + n, n in decimal without leading zeros.
inline std::string Skin(int n) { return "Skin_" + std::to_string(n); }

// The hero's current game.
inline constexpr const char* LastLocation = "LastLocation";  // string "x_y_z"
inline constexpr const char* Keys = "Keys";                  // string "3_7_9"
inline constexpr const char* BaseballBat = "BaseballBat";
inline constexpr const char* Pistol = "Pistol";
inline constexpr const char* Uzi = "Uzi";
inline constexpr const char* MedkitAmount = "MedkitAmount";
// Spare ammunition: the weapon type's name followed by "AmmoAmount".
inline std::string AmmoAmount(const std::string& weaponTypeName) { return weaponTypeName + "AmmoAmount"; }
inline constexpr const char* PistolAmmoAmount = "PistolAmmoAmount";
inline constexpr const char* UziAmmoAmount = "UziAmmoAmount";

// Settings (floats unless noted).
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* SoundVolume = "SoundVolume";
inline constexpr const char* Music = "Music";
inline constexpr const char* MouseSensivity = "MouseSensivity";
inline constexpr const char* QualitySetting = "QualitySetting";  // int, -1 = no choice yet

// Daily reward and ads.
inline constexpr const char* CurrentDay = "CurrentDay";
inline constexpr const char* LastClaimTime_UTC = "LastClaimTime_UTC";  // string, ISO 8601 round trip
inline constexpr const char* RemoveAds = "RemoveAds";

// Settings beyond the menus' own, kept under names of their own so no key above changes meaning.
// "Key_" + action: the keyboard control name chosen for that action (absent: the scene's key).
inline std::string KeyBinding(const std::string& action) { return "Key_" + action; }
inline constexpr const char* PadLookSensitivity = "PadLookSensitivity";  // float, 1 when absent
inline constexpr const char* PadDeadZone = "PadDeadZone";                // float, 0.15 when absent
inline constexpr const char* RenderScale = "RenderScale";                // float, 1 when absent
inline constexpr const char* CameraFollowsVehicles = "CameraFollowsVehicles";  // int, 1 (on) when absent

}  // namespace SaveKeys
