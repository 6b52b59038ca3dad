// The systems with a section in the state report, one line each: SECTION(X) installs the section
// that `void InstallXSections()` (in XSections.cpp, beside this file) adds. See docs/scripting.md.
// No include guard: StateSections.cpp includes this list twice with different SECTION macros.
SECTION(Hero)
SECTION(Hud)
SECTION(Item)
SECTION(Sound)
SECTION(Ads)
SECTION(Clock)
SECTION(Tutorial)
SECTION(Menu)
SECTION(Garage)
SECTION(Daily)
SECTION(Material)
SECTION(SoundManager)
SECTION(Vehicle)
SECTION(Character)
SECTION(CityPoint)
SECTION(Speech)
// After the ground vehicles: these add to the `vehicles` object.
SECTION(Air)
SECTION(Projectile)
SECTION(Effect)
