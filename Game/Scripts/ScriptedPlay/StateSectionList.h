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
SECTION(Objective)
SECTION(Pointer)
SECTION(Guide)
SECTION(Radar)
SECTION(Map)
